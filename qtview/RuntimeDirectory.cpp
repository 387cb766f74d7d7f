/*
 * Gives the process a private runtime folder through its environment; on Windows it does nothing.
 */
#include "qtview/RuntimeDirectory.h"

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qtview {

void EnsureRuntimeDirectory() {
#ifndef _WIN32
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set != nullptr && *set != '\0') return;
    const uid_t user = getuid();
    const std::string folder = "/tmp/runtime-" + std::to_string(user);
    // The result is not tested, as the folder may exist already: the checks below decide, with
    // lstat not following a symbolic link.
    mkdir(folder.c_str(), S_IRWXU);
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != user ||
        (status.st_mode & 0777) != S_IRWXU) {
        return;
    }
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
#endif
}

}  // namespace qtview
