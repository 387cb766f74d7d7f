// The computer's name on Windows.

#include "platform/HostName.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

std::string HostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    // Goes in as the buffer size with terminator and comes back as the name's length without it.
    // Failure gives an empty name.
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(name, &length) == 0) return {};
    return win32::FromWide(CP_UTF8, 0, std::wstring_view(name, length), nullptr);
}

}  // namespace platform
