// Code page 936 conversions through the system's own table, which maps the single byte 0x80 to
// and from U+20AC.

#include "platform/CodePage936.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

constexpr unsigned kCodePage = 936;
constexpr wchar_t kReplacementCharacter = L'\xFFFD';

// Without MB_ERR_INVALID_CHARS the system substitutes its own default character for invalid
// bytes; decoding one character at a time lets each invalid byte become U+FFFD instead.
std::wstring DecodeByCharacter(std::string_view gbk) {
    std::wstring wide;
    std::size_t position = 0;
    while (position < gbk.size()) {
        const auto lead = static_cast<BYTE>(gbk[position]);
        const bool pair = IsDBCSLeadByteEx(kCodePage, lead) != 0 && position + 1 < gbk.size();
        const std::size_t length = pair ? 2 : 1;
        if (auto character =
                win32::ToWide(kCodePage, MB_ERR_INVALID_CHARS, gbk.substr(position, length))) {
            wide += *character;
            position += length;
        } else {
            wide += kReplacementCharacter;
            ++position;
        }
    }
    return wide;
}

std::wstring DecodeGbk(std::string_view gbk) {
    if (auto wide = win32::ToWide(kCodePage, MB_ERR_INVALID_CHARS, gbk)) {
        return *wide;
    }
    return DecodeByCharacter(gbk);
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    // Malformed UTF-8 decodes to U+FFFD, which the code page lacks, so it ends up as '?' too.
    const std::wstring wide = win32::ToWide(CP_UTF8, 0, utf8).value_or(std::wstring());
    return win32::FromWide(kCodePage, WC_NO_BEST_FIT_CHARS, wide, "?");
}

std::string GbkToUtf8(std::string_view gbk) {
    return win32::FromWide(CP_UTF8, 0, DecodeGbk(gbk), nullptr);
}

}  // namespace platform
