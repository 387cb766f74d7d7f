/*
 * Fetches the system's message for an error code as UTF-16 in a buffer the system allocates, trims
 * its end and returns it as UTF-8 through FromWide.
 */
#include "platform/win32/SystemText.h"

#include <windows.h>

#include <string_view>

#include "platform/win32/WideText.h"

namespace platform::win32 {

std::string SystemText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) return "Error " + std::to_string(code);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    // `text` only points into `buffer`, so the conversion has to come before LocalFree.
    std::string utf8 = FromWide(CP_UTF8, 0, text, nullptr);
    LocalFree(buffer);
    return utf8;
}

}  // namespace platform::win32
