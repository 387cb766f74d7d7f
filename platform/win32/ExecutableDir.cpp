// The executable's directory on Windows, from the path the system loaded the program from.

#include "platform/ExecutableDir.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

// Full path of the running executable; empty when the system cannot tell.
std::wstring ExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) {
            return {};
        }
        // A result that fills the buffer may have been cut off.
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string ExecutableDirectory() {
    const std::wstring path = ExecutablePath();
    const std::size_t lastSeparator = path.find_last_of(L"\\/");
    if (lastSeparator == std::wstring::npos) {
        return ".";
    }
    return win32::FromWide(CP_UTF8, 0, std::wstring_view(path).substr(0, lastSeparator), nullptr);
}

bool MakeExecutableDirectoryCurrent() {
    const std::wstring path = ExecutablePath();
    const std::size_t lastSeparator = path.find_last_of(L"\\/");
    if (lastSeparator == std::wstring::npos) {
        return false;
    }
    // "C:" alone would mean the drive's own current directory; its root is meant.
    const std::wstring directory = path.substr(0, lastSeparator + 1);
    return SetCurrentDirectoryW(directory.c_str()) != 0;
}

}  // namespace platform
