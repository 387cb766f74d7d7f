#pragma once
// Opening files by their UTF-8 names, which is what every path inside the program is.

#include <cstdio>
#include <string>

namespace platform {

// Opens the file named `utf8Path` with the C library's `mode` ("rb", "wb"); the caller closes it
// with std::fclose. nullptr when it cannot be opened, with errno telling why. Windows: the name
// goes to the system in UTF-16, so a directory outside the ANSI code page still opens.
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

}  // namespace platform
