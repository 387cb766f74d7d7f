#pragma once
// Conversions between byte texts in a Windows code page and the UTF-16 texts of the system's
// wide-character functions.

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// `text` in `codePage` to UTF-16 with the MultiByteToWideChar `flags`; nullopt when the system
// rejects the text (MB_ERR_INVALID_CHARS and an invalid sequence). Texts over 2 GiB are cut.
std::optional<std::wstring> ToWide(unsigned codePage, unsigned long flags, std::string_view text);

// UTF-16 `text` to `codePage` with the WideCharToMultiByte `flags`; characters the code page
// lacks become `defaultChar` (pass nullptr for UTF-8, which has no default character).
std::string FromWide(unsigned codePage, unsigned long flags, std::wstring_view text,
                     const char* defaultChar);

}  // namespace platform::win32
