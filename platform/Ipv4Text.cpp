// Dotted IPv4 texts, the same on every system.

#include <string>

#include "platform/UdpSocket.h"

namespace platform {

std::string DottedText(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty()) text += '.';
        text += std::to_string(address >> shift & 0xFFU);
    }
    return text;
}

}  // namespace platform
