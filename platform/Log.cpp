/*
 * Writes each line to standard error as one string under one process-wide lock, so that lines from
 * several threads do not mix.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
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

void LogDebug(std::string_view prefix, std::string_view text) {
    // Read anew on each call, so nothing about the setting is remembered between calls.
    const char* wanted = std::getenv(kDebugLogVariable);
    if (wanted == nullptr || std::string_view(wanted).empty() || std::string_view(wanted) == "0") {
        return;
    }
    Log(prefix, text);
}

}  // namespace platform
