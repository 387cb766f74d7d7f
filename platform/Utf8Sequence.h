#pragma once
// The extent of one UTF-8 sequence, shared by the code-page converters of every system so that
// they skip a broken sequence alike.

#include <cstddef>
#include <string_view>

namespace platform {

// Bytes of the sequence that starts `rest` (not empty): its lead byte and the continuation bytes
// behind it, at most one whole sequence, so a broken sequence never swallows the next character.
// At least 1.
inline std::size_t Utf8SequenceLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest.front());
    const std::size_t sequenceLength = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < sequenceLength && length < rest.size() &&
           (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

}  // namespace platform
