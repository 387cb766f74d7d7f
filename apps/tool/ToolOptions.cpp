/*
 * Turns the command line into a ToolOptions value and supplies the help text. One pass reads the
 * leading options and stops at the first argument without "--"; everything from there on is joined
 * into the order text. Nothing is printed or opened here: a bad command line comes back as text in
 * the error field, which the caller must look at before it uses the rest.
 */
#include "apps/tool/ToolOptions.h"

#include <charconv>

#include "platform/CodePage936.h"
#include "platform/Utf8.h"

namespace tool {
namespace {

// The words are joined before the encoding is tested, so the whole text is either kept or
// converted. Plain ASCII is valid UTF-8 and stays as it is. Words get one space between them,
// however many separated them on the command line.
std::string JoinOrderText(const std::vector<std::string_view>& words) {
    std::string text;
    for (std::string_view word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return platform::IsUtf8(text) ? text : platform::GbkToUtf8(text);
}

// The upper limit is also spelled out in the error message of --record-size; change both together.
constexpr std::size_t kMostRecordItems = 1'000'000;

// Leaves count untouched on failure, so the default survives.
bool ParseCount(std::string_view text, std::size_t& count) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "12x" stops early at the x, while an empty text, a sign or a
    // value too large for size_t gives an error code.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    if (value == 0 || value > kMostRecordItems) return false;
    count = value;
    return true;
}

}  // namespace

// For "--record-size 500 AB 12" the option takes index 0 and its value index 1, the loop stops at
// "AB", and the order text becomes "AB 12". Of several options that choose an action, the last one
// wins.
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
            // Steps onto the value, and the loop's own increment then steps past it. When the
            // option is the last argument, the index equals the size and nothing is read.
            if (++i == arguments.size()) {
                options.error = "--script needs a file (or - for standard input)";
                return options;
            }
            options.scriptPath = std::string(arguments[i]);
        } else if (option == "--trace") {
            if (++i == arguments.size()) {
                options.error = "--trace needs a file";
                return options;
            }
            options.tracePath = std::string(arguments[i]);
        } else if (option == "--record-size") {
            // The end test must stay on the left: it keeps ParseCount from being handed an element
            // past the end.
            if (++i == arguments.size() || !ParseCount(arguments[i], options.recordSize)) {
                options.error = "--record-size needs a number from 1 to 1000000";
                return options;
            }
        } else if (option == "--help") {
            options.action = ToolAction::Help;
        } else if (option == "--version") {
            options.action = ToolAction::Version;
        } else if (option == "--list-ports") {
            options.action = ToolAction::ListPorts;
        } else {
            options.error = "unknown option " + std::string(option) + " (see --help)";
            return options;
        }
    }
    // The index equals the size when only options were given; the range is then empty and so is
    // the order text.
    options.orderText = JoinOrderText(
        std::vector<std::string_view>(arguments.begin() + static_cast<long>(i), arguments.end()));
    return options;
}

// The program's name is put in at each place so that both editions show commands that work as
// printed. The default of 10000 is plain text here and has to follow ToolOptions::recordSize.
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
        "  --list-ports  list the COM ports: device, adapter, stable name, permission\n"
        "  --trace FILE  write every frame sent and received, time-outs and drops to FILE\n"
        "  --record-size N  frames and events the traffic monitor keeps (default 10000)\n"
        "  --help        show this text\n"
        "  --version     show the version\n\n"
        "Ctrl+Shift+M in the main window opens the traffic monitor.\n"
        "Serial ports are COMn numbers; RAZ6100_PORTS maps them to devices, for example\n"
        "  RAZ6100_PORTS='COM9=/dev/pts/4;COM3=/dev/serial/by-id/usb-...-port0' ";
    text += std::string(program) + "\n\nExamples:\n  " + std::string(program) + " --simulate\n";
    // The doubled backslashes print as \n, which the shell's printf then turns into line ends.
    text += "  printf 'wait-until 1010 RAZ6100\\nprint 1010\\nquit\\n' | " + std::string(program) +
            " --headless --simulate --script -\n";
    return text;
}

}  // namespace tool
