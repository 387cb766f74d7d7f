#pragma once
// The program's log: one line per event on standard error, with the part of the program that
// speaks as a prefix ("[link] ..."). Safe from any thread.

#include <string_view>

namespace platform {

void Log(std::string_view prefix, std::string_view text);

}  // namespace platform
