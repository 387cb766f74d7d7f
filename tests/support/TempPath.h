#pragma once
// A path in the temporary directory that no other test process uses: ctest runs the cases of
// one program side by side, each in a process of its own.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("raz_" + std::to_string(getpid()) + "_" + name);
}

}  // namespace testsupport
