/*
 * Walks the text one sequence at a time, taking the length from the lead byte's top bits and
 * checking that continuation bytes follow.
 */
#include "platform/Utf8.h"

#include <cstddef>

namespace platform {

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // Length 0 is a byte that cannot lead, such as 0x80. The size check keeps the loop below
        // inside the text.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x02) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace platform
