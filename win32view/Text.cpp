#include "win32view/Text.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace win32view {

// Invalid UTF-8 (which the program never makes) becomes replacement characters.
std::wstring Wide(std::string_view utf8) {
    return platform::win32::ToWide(CP_UTF8, 0, utf8).value_or(std::wstring());
}

std::string Utf8(std::wstring_view wide) {
    return platform::win32::FromWide(CP_UTF8, 0, wide, nullptr);
}

}  // namespace win32view
