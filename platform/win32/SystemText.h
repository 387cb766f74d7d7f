#pragma once
// The system's own text for a Windows error code.

#include <string>

namespace platform::win32 {

// The message of `code` (GetLastError, WSAGetLastError) in UTF-8, without the trailing line
// break; "Error <code>" when the system has none.
std::string SystemText(unsigned long code);

}  // namespace platform::win32
