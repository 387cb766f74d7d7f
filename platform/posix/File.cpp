// File names are byte strings on POSIX systems: the UTF-8 name is the system's name.

#include "platform/File.h"

namespace platform {

std::FILE* OpenFile(const std::string& utf8Path, const char* mode) {
    return std::fopen(utf8Path.c_str(), mode);
}

}  // namespace platform
