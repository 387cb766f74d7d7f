// Opening files through the wide-character C library, which takes names in UTF-16; the narrow
// functions would read a UTF-8 name in the ANSI code page.

#include "platform/File.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/win32/WideText.h"

namespace platform {

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
    const auto widePath = win32::ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Path);
    const auto wideMode = win32::ToWide(CP_UTF8, 0, mode);
    if (!widePath || !wideMode) {
        errno = EINVAL;
        return nullptr;
    }
    return _wfopen(widePath->c_str(), wideMode->c_str());
}

}  // namespace platform
