// The executable's directory on POSIX systems, from the kernel's link to the running image.

#include "platform/ExecutableDir.h"

#include <unistd.h>

#include <vector>

namespace platform {
namespace {

// Target of /proc/self/exe; empty when the link cannot be read.
std::string ExecutablePath() {
    std::vector<char> buffer(256);
    while (true) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        // readlink truncates silently: a full buffer means the path may be longer.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string ExecutableDirectory() {
    const std::string path = ExecutablePath();
    const std::size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos) {
        return ".";
    }
    return path.substr(0, lastSlash);
}

bool MakeExecutableDirectoryCurrent() {
    const std::string directory = ExecutableDirectory();
    return chdir(directory.empty() ? "/" : directory.c_str()) == 0;
}

}  // namespace platform
