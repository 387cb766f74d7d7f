#pragma once
// The tool's command line: a few options, and the production order text, which is the whole
// rest of the command line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

enum class ToolAction { Run, Help, Version, ListPorts };

struct ToolOptions {
    ToolAction action = ToolAction::Run;
    bool simulate = false;    // a simulated module on a pseudo-terminal, first in the COM list
    bool diagnostic = false;  // the built-in sample order text instead of the command line
    bool headless = false;    // no window shown, no display needed
    std::string scriptPath;   // a script to run ("-": standard input); empty: none
    std::string tracePath;    // the traffic record written to this file as it happens; empty: none
    std::size_t recordSize = 10000;  // items the traffic record keeps
    std::string orderText;           // UTF-8
    std::string error;               // set when the command line cannot be used
};

// Options come first; the first argument that is not one of them starts the order text.
// An order text in code page 936 bytes is turned into UTF-8.
ToolOptions ParseToolOptions(const std::vector<std::string_view>& arguments);

std::string ToolHelpText(std::string_view program);

}  // namespace tool
