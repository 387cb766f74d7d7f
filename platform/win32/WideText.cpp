// Code-page and UTF-16 conversions through the system's conversion functions.

#include "platform/win32/WideText.h"

#include <windows.h>

#include <climits>

namespace platform::win32 {
namespace {

// The conversion functions count in int.
int ClampedLength(std::size_t length) {
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

}  // namespace

std::optional<std::wstring> ToWide(unsigned codePage, unsigned long flags, std::string_view text) {
    // The system functions treat a length of 0 as an error, so an empty text is answered here and
    // not mistaken for a rejected one.
    if (text.empty()) {
        return std::wstring();
    }
    const int inLength = ClampedLength(text.size());
    // The first call has no output buffer and only measures; the second fills a string of that
    // size. Both need the same flags and length.
    const int outLength = MultiByteToWideChar(codePage, flags, text.data(), inLength, nullptr, 0);
    if (outLength <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(outLength), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), inLength, wide.data(), outLength);
    return wide;
}

// Measures, then converts, as ToWide does, but a failure gives an empty string, just like an empty
// text. The length is in bytes: "é" is one UTF-16 unit and two bytes in UTF-8.
std::string FromWide(unsigned codePage, unsigned long flags, std::wstring_view text,
                     const char* defaultChar) {
    if (text.empty()) {
        return {};
    }
    const int inLength = ClampedLength(text.size());
    const int outLength = WideCharToMultiByte(codePage, flags, text.data(), inLength, nullptr, 0,
                                              defaultChar, nullptr);
    if (outLength <= 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(outLength), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), inLength, bytes.data(), outLength,
                        defaultChar, nullptr);
    return bytes;
}

}  // namespace platform::win32
