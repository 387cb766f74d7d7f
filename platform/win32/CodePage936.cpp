// Code page 936 conversions through the system's own table, which maps the single byte 0x80 to
// and from U+20AC.

#include "platform/CodePage936.h"

#include <windows.h>

#include "platform/Utf8Sequence.h"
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

// The system's own replacement of malformed UTF-8 may take the next character with it (Wine's
// does); decoding one sequence at a time makes each broken sequence one U+FFFD and no more.
std::wstring DecodeUtf8(std::string_view utf8) {
    if (auto wide = win32::ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8)) {
        return *wide;
    }
    std::wstring wide;
    std::size_t position = 0;
    while (position < utf8.size()) {
        const std::size_t length = Utf8SequenceLength(utf8.substr(position));
        wide += win32::ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.substr(position, length))
                    .value_or(std::wstring(1, kReplacementCharacter));
        position += length;
    }
    return wide;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    // U+FFFD, the code of a malformed sequence, is not in the code page, so it becomes '?' too.
    return win32::FromWide(kCodePage, WC_NO_BEST_FIT_CHARS, DecodeUtf8(utf8), "?");
}

std::string GbkToUtf8(std::string_view gbk) {
    return win32::FromWide(CP_UTF8, 0, DecodeGbk(gbk), nullptr);
}

}  // namespace platform
