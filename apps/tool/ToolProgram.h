#pragma once
// The tool's program, whichever window system shows it: the command line, the script, the
// simulated line, the traffic record and trace, the serial port and the main window.

#include <span>
#include <string_view>

#include "apps/tool/ToolView.h"

namespace tool {

struct Edition {
    bool user = true;          // production controls disabled
    std::string_view program;  // the program's name in messages and --version
};

// Runs the program with `arguments` (UTF-8 or code page 936, without the program's name) and
// returns its exit code. `makeView` is called once, only when the tool's window is to run.
int RunToolProgram(std::span<const std::string_view> arguments, const Edition& edition,
                   const ToolViewMaker& makeView);

}  // namespace tool
