#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

void Log(std::string_view prefix, std::string_view text) {
    static std::mutex mutex;
    // Built in one buffer: one allocation, and no "literal" + string temporaries (GCC 12 at -O3
    // reports a false overlap inside those).
    std::string line;
    line.reserve(prefix.size() + text.size() + 4);
    line.append("[").append(prefix).append("] ").append(text).append("\n");
    const std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void LogDebug(std::string_view prefix, std::string_view text) {
    const char* wanted = std::getenv(kDebugLogVariable);
    if (wanted == nullptr || std::string_view(wanted).empty() || std::string_view(wanted) == "0") {
        return;
    }
    Log(prefix, text);
}

}  // namespace platform
