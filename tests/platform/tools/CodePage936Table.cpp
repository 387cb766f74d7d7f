// Writes what the POSIX code-page converter makes of every two-byte position of code page 936
// and of the single byte 0x80, one line each: the bytes in hexadecimal, the UTF-8 decoding, and
// the bytes that decoding encodes back to in hexadecimal. The Windows tests compare the system's
// own conversion against this table.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/CodePage936.h"

namespace {

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

void WriteLine(const std::string& bytes) {
    const std::string utf8 = platform::GbkToUtf8(bytes);
    const std::string line = Hex(bytes) + ' ' + utf8 + ' ' + Hex(platform::Utf8ToGbk(utf8)) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

int main() {
    WriteLine("\x80");
    // Lead bytes 0x81-0xFE, trail bytes 0x40-0xFE without 0x7F: the code page's two-byte grid.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            WriteLine({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
