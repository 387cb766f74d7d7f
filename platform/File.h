#pragma once
// Opening files by their UTF-8 names, which is what every path inside the program is.

#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>

namespace platform {

// Opens the file named `utf8Path` with the C library's `mode` ("rb", "wb"); the caller closes it
// with std::fclose. nullptr when it cannot be opened, with errno telling why. Windows: the name
// goes to the system in UTF-16, so a directory outside the ANSI code page still opens.
std::FILE* OpenFile(const std::string& utf8Path, const char* mode);

// The whole content of a file, or why it could not be had.
struct FileContent {
    bool ok = false;
    bool tooLarge = false;    // the file holds more than the limit; `bytes` is then empty
    bool notRegular = false;  // a FIFO, a device or a directory: not opened, nothing read
    std::string bytes;
    std::string error;  // the system's description of the failure (at most 1024 characters);
                        // for a path that is no regular file, what it is ("Is a directory")
};

// Reads the file named `utf8Path` as bytes. Only a regular file (or a link to one) is opened:
// reading a FIFO would block for good and a device such as /dev/zero never ends. A file larger
// than `limit` bytes is not kept: `tooLarge` is set after reading at most limit + 1 bytes of it.
FileContent ReadWholeFile(const std::string& utf8Path,
                          std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace platform
