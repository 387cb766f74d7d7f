#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {

void Log(std::string_view prefix, std::string_view text) {
    static std::mutex mutex;
    const std::string line = "[" + std::string(prefix) + "] " + std::string(text) + "\n";
    const std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
