#include "apps/tool/ToolOptions.h"

#include "platform/CodePage936.h"
#include "platform/Utf8.h"

namespace tool {
namespace {

std::string JoinOrderText(const std::vector<std::string_view>& words) {
    std::string text;
    for (std::string_view word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return platform::IsUtf8(text) ? text : platform::GbkToUtf8(text);
}

}  // namespace

ToolOptions ParseToolOptions(const std::vector<std::string_view>& arguments) {
    ToolOptions options;
    std::size_t i = 0;
    for (; i < arguments.size() && arguments[i].starts_with("--"); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--simulate") {
            options.simulate = true;
        } else if (option == "--diagnostic") {
            options.diagnostic = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--script") {
            if (++i == arguments.size()) {
                options.error = "--script needs a file (or - for standard input)";
                return options;
            }
            options.scriptPath = std::string(arguments[i]);
        } else if (option == "--help") {
            options.action = ToolAction::Help;
        } else if (option == "--version") {
            options.action = ToolAction::Version;
        } else {
            options.error = "unknown option " + std::string(option) + " (see --help)";
            return options;
        }
    }
    options.orderText = JoinOrderText(
        std::vector<std::string_view>(arguments.begin() + static_cast<long>(i), arguments.end()));
    return options;
}

std::string ToolHelpText(std::string_view program) {
    std::string text;
    text += std::string(program) + " [options] [order text]\n\n";
    text +=
        "Settings, test and production tool for RAZ6100 and MXLW6100 modules on a serial port.\n"
        "The order text, when given, is the production order handed over by the line.\n\n"
        "Options:\n"
        "  --simulate    start a simulated module on a pseudo-terminal, first in the port list\n"
        "  --diagnostic  use the built-in sample order text instead of the command line\n"
        "  --script FILE run the script FILE (- reads standard input) and print what it shows\n"
        "  --headless    run without showing a window (no display needed)\n"
        "  --help        show this text\n"
        "  --version     show the version\n\n"
        "Serial ports are COMn numbers; RAZ6100_PORTS maps them to devices, for example\n"
        "  RAZ6100_PORTS='COM9=/dev/pts/4;COM3=/dev/ttyUSB0' ";
    text += std::string(program) + "\n\nExamples:\n  " + std::string(program) + " --simulate\n";
    text += "  printf 'wait-until 1010 RAZ6100\\nprint 1010\\nquit\\n' | " + std::string(program) +
            " --headless --simulate --script -\n";
    return text;
}

}  // namespace tool
