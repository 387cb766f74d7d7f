#pragma once
// Telling UTF-8 texts from code-page-936 bytes, which arrive through the same doors (the
// command line, files).

#include <string_view>

namespace platform {

// True when every byte of `text` belongs to a well-formed UTF-8 sequence (one to four bytes).
// Empty and pure ASCII texts are UTF-8. Chinese text in code page 936 practically never is, and
// its single byte 0x80 (the parameter separator) never is.
bool IsUtf8(std::string_view text);

}  // namespace platform
