#pragma once
// The program's log: one line per event on standard error, with the part of the program that
// speaks as a prefix ("[link] ..."). Safe from any thread.

#include <string_view>

namespace platform {

void Log(std::string_view prefix, std::string_view text);

// The environment variable that turns on the debug lines.
inline constexpr const char* kDebugLogVariable = "RAZ6100_DEBUG";

// A line that helps find a fault but is noise in daily use: written like Log, only while
// kDebugLogVariable is set to anything but "" or "0".
void LogDebug(std::string_view prefix, std::string_view text);

}  // namespace platform
