#pragma once
// Conversion between the program's UTF-8 texts and code page 936 (GBK), the encoding of the
// files the tool reads and writes and of the texts the module exchanges.

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to code page 936. A character the code page lacks, and each malformed UTF-8 sequence,
// becomes '?'. U+20AC (euro sign) becomes the single byte 0x80. Empty input gives empty output.
std::string Utf8ToGbk(std::string_view utf8);

// Code page 936 to UTF-8. The single byte 0x80 becomes U+20AC; a byte that starts no valid
// character (including a lead byte cut off by the end of the input) becomes U+FFFD and decoding
// resumes at the next byte. Reads exactly the bytes of the view.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace platform
