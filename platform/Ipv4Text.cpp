// Dotted IPv4 texts, the same on every system.

#include <string>

#include "platform/UdpSocket.h"

namespace platform {

// Takes the highest byte first, so 0x7F000001 gives 127, 0, 0 and 1. A dot goes before each number
// except the first.
std::string DottedText(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty()) text += '.';
        text += std::to_string(address >> shift & 0xFFU);
    }
    return text;
}

std::optional<std::uint32_t> ParseDottedIpv4(std::string_view text) {
    constexpr int kFields = 4;
    constexpr std::size_t kMostDigits = 3;
    constexpr unsigned kLargestByte = 255;
    std::uint32_t address = 0;
    for (int field = 0; field < kFields; ++field) {
        if (field > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        unsigned value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + static_cast<unsigned>(text[digits] - '0');
            // Checked inside the loop, so a long run of digits ends at the fourth and value never
            // exceeds 9999.
            if (++digits > kMostDigits) return std::nullopt;
        }
        // No digits means an empty field, as in "1..2.3"; three digits can still be too large, as
        // in "256".
        if (digits == 0 || value > kLargestByte) return std::nullopt;
        address = address << 8 | value;
        text.remove_prefix(digits);
    }
    // Refuses whatever follows the fourth field, such as the ".5" of "1.2.3.4.5".
    if (!text.empty()) return std::nullopt;
    return address;
}

}  // namespace platform
