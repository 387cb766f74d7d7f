/*
 * Turns the simulator's command-line arguments into a SimOptions, or into a one-line error, and
 * later carries part of those options over to a module. The parse loop hands each option to
 * TakeOption, which looks its name up in the table kOptions, finds its value and calls the setter
 * the table names. A setter checks the text and stores the result; when it returns false, the
 * table's description of a valid value goes into the error. A new option therefore needs a setter,
 * a table row and a line in the help text.
 */
#include "apps/sim/SimOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace simapp {
namespace {

// Upper limit for the hardware-version text. The table's "1 to 16" and the help text's "at most
// 16" repeat it by hand, so change all three together.
constexpr std::size_t kHardwareVersionLength = 16;

// Sets a field from an option's value; false when the value does not fit.
using Setter = bool (*)(std::string_view value, SimOptions& options);

// `expected` completes the sentence "<name> needs ..., not '<value>'". Options without a value
// leave it empty, because their setters always return true.
struct KnownOption {
    std::string_view name;
    bool takesValue;
    Setter set;
    std::string_view expected;  // what a valid value looks like, for the error line
};

// Accepts the text only if all of it is a decimal number from `low` to `high`. Signs, blanks and
// trailing characters are refused, since from_chars takes none of them for an unsigned number and
// `end` must reach the end of the text. A number too large for unsigned sets `error` instead of
// wrapping round. Leading zeros pass: "007" gives 7.
std::optional<unsigned> Decimal(std::string_view text, unsigned low, unsigned high) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Compares without regard to case. The four-iterator std::equal also compares lengths, so a mere
// prefix does not match. The casts are needed because toupper is undefined for negative char
// values.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

bool SetCom(std::string_view value, SimOptions& options) {
    const auto number = Decimal(value, 1, 255);
    if (number) options.comNumber = static_cast<int>(*number);
    return number.has_value();
}

bool SetModel(std::string_view value, SimOptions& options) {
    if (SameLetters(value, "RAZ6100")) {
        options.model = sim::Model::RAZ6100;
    } else if (SameLetters(value, "MXLW6100")) {
        options.model = sim::Model::MXLW6100;
    } else {
        return false;
    }
    return true;
}

// The upper bound of 255 is also what lets the number fit the uint8_t.
bool SetAddress(std::string_view value, SimOptions& options) {
    const auto number = Decimal(value, 1, 255);
    if (number) options.address = static_cast<std::uint8_t>(*number);
    return number.has_value();
}

bool SetBootLoader(std::string_view, SimOptions& options) {
    options.bootLoader = true;
    return true;
}

// "major.minor", each 0 to 15: the two halves of the version byte.
bool SetBootVersion(std::string_view value, SimOptions& options) {
    const std::size_t dot = value.find('.');
    if (dot == std::string_view::npos) return false;
    // A second dot ends up in the minor part, where Decimal refuses it, so "2.1.3" fails. An empty
    // half, as in "2.", fails there too.
    const auto major = Decimal(value.substr(0, dot), 0, 15);
    const auto minor = Decimal(value.substr(dot + 1), 0, 15);
    if (!major || !minor) return false;
    // Major goes into the high four bits and minor into the low four: "2.1" gives 0x21. The limit
    // of 15 keeps either half from spilling out of its bits.
    options.bootVersion = static_cast<std::uint8_t>((*major << 4) | *minor);
    return true;
}

bool SetDeviceVersion(std::string_view value, SimOptions& options) {
    unsigned version = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), version, 16);
    // At most four hex digits means at most FFFF, so the cast to 16 bits loses nothing. A "0x"
    // prefix is refused, because from_chars stops at the x and `end` falls short.
    if (value.empty() || value.size() > 4 || error != std::errc{} ||
        end != value.data() + value.size()) {
        return false;
    }
    options.deviceVersion = static_cast<std::uint16_t>(version);
    return true;
}

bool SetHardwareVersion(std::string_view value, SimOptions& options) {
    const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
        return std::isprint(static_cast<unsigned char>(c)) != 0;
    });
    if (value.empty() || value.size() > kHardwareVersionLength || !printable) return false;
    options.hardwareVersion = std::string(value);
    return true;
}

bool SetReplyDelay(std::string_view value, SimOptions& options) {
    const auto delay = Decimal(value, 0, 60'000);
    if (delay) options.replyDelayMs = *delay;
    return delay.has_value();
}

// The speeds the tool offers.
bool SetBaud(std::string_view value, SimOptions& options) {
    constexpr unsigned kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    const auto baud = Decimal(value, 1200, 115200);
    // The range check alone would let through speeds such as 10000; only the listed ones count.
    // This list and the `expected` text in kOptions must stay in step.
    if (!baud || std::find(std::begin(kBauds), std::end(kBauds), *baud) == std::end(kBauds)) {
        return false;
    }
    options.baud = static_cast<int>(*baud);
    return true;
}

bool SetPace(std::string_view, SimOptions& options) {
    options.pace = true;
    return true;
}

// A dotted IPv4 address, each number 0 to 255.
bool SetMeterAddress(std::string_view value, SimOptions& options) {
    std::uint32_t address = 0;
    std::string_view rest = value;
    for (int part = 0; part < 4; ++part) {
        // The first three numbers must each be followed by a dot; the fourth takes all that is
        // left, so in "1.2.3.4.5" it would be "4.5", which Decimal refuses.
        const std::size_t dot = part < 3 ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos) return false;
        const auto number = Decimal(rest.substr(0, dot), 0, 255);
        if (!number) return false;
        address = address << 8 | *number;
        rest = part < 3 ? rest.substr(dot + 1) : std::string_view{};
    }
    options.meterAddress = address;
    return true;
}

// Wins over --meter in either order, since SetMeterAddress stores an address but leaves `meter`
// alone.
bool SetNoMeter(std::string_view, SimOptions& options) {
    options.meter = false;
    return true;
}

bool SetNextUnitFile(std::string_view value, SimOptions& options) {
    options.nextUnitFile = std::string(value);
    return !value.empty();
}

constexpr KnownOption kOptions[] = {
    {"--com", true, SetCom, "a COM number from 1 to 255"},
    {"--model", true, SetModel, "RAZ6100 or MXLW6100"},
    {"--address", true, SetAddress, "an address from 1 to 255"},
    {"--boot-loader", false, SetBootLoader, ""},
    {"--boot-version", true, SetBootVersion, "major.minor, each 0 to 15, e.g. 2.1"},
    {"--device-version", true, SetDeviceVersion, "1 to 4 hex digits, e.g. 5006"},
    {"--hardware-version", true, SetHardwareVersion, "1 to 16 printable ASCII characters"},
    {"--reply-delay", true, SetReplyDelay, "milliseconds from 0 to 60000"},
    {"--baud", true, SetBaud, "1200, 2400, 4800, 9600, 19200, 38400, 57600 or 115200"},
    {"--pace", false, SetPace, ""},
    {"--meter", true, SetMeterAddress, "an IPv4 address, e.g. 127.0.0.5"},
    {"--no-meter", false, SetNoMeter, ""},
    {"--next-unit-file", true, SetNextUnitFile, "a file path"},
};

// Matches the whole name, case included; abbreviations are not found. The pointer leads into the
// constant table and stays valid; null means the name is unknown.
const KnownOption* FindOption(std::string_view name) {
    const auto* known = std::find_if(std::begin(kOptions), std::end(kOptions),
                                     [name](const KnownOption& o) { return o.name == name; });
    return known != std::end(kOptions) ? known : nullptr;
}

// One option at `arguments[index]`; advances `index` past its value. Empty on success.
std::string TakeOption(std::span<const std::string_view> arguments, std::size_t& index,
                       SimOptions& options) {
    const std::string_view argument = arguments[index];
    // Only the first '=' separates, so a value may contain more of them. Without one, `equals` is
    // npos and substr yields the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const KnownOption* known = FindOption(name);
    if (known == nullptr) return "unknown option '" + std::string(argument) + "' (see --help)";
    std::string_view value;
    if (equals != std::string_view::npos) {
        if (!known->takesValue) return std::string(name) + " takes no value";
        value = argument.substr(equals + 1);
    } else if (known->takesValue) {
        if (index + 1 >= arguments.size()) return std::string(name) + " needs a value";
        // The next argument is taken whatever it looks like: in "--com --pace", "--pace" becomes
        // the value and SetCom refuses it. Moving `index` here keeps the caller's loop from
        // reading the value as an option.
        value = arguments[++index];
    }
    if (!known->set(value, options)) {
        return std::string(name) + " needs " + std::string(known->expected) + ", not '" +
               std::string(value) + "'";
    }
    return {};
}

}  // namespace

// Stops at the first error. --help and --version only set the action and parsing goes on, so the
// last of them decides, and a bad argument after them still refuses the command line. A repeated
// option overwrites its earlier value.
SimCommandLine ParseSimCommandLine(std::span<const std::string_view> arguments) {
    SimCommandLine result;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            result.action = SimAction::Help;
        } else if (argument == "--version") {
            result.action = SimAction::Version;
        } else if (!argument.starts_with("--")) {
            result.error = "unexpected argument '" + std::string(argument) + "' (see --help)";
        } else {
            result.error = TakeOption(arguments, index, result.options);
        }
        if (!result.error.empty()) return result;
    }
    return result;
}

// The defaults in this text are typed by hand; those for the COM number, model, address and baud
// rate must match the initial values in SimOptions.
std::string SimHelpText() {
    return "raz6100-sim: a simulated RAZ6100 or MXLW6100 module on a new pseudo-terminal, for\n"
           "trying the settings tool without hardware. It prints the RAZ6100_PORTS entry that\n"
           "lists the pseudo-terminal as a COM port, answers the tool's requests until Ctrl+C,\n"
           "and ends by itself once the tool has opened the line and closed it again.\n"
           "Beside it runs the current/voltage measuring instrument on UDP port 11000, wired to\n"
           "the module's AQ0 and AQ1; its address is printed on the second line\n"
           "(meter=127.0.0.N:11000): put it as mip and vip in the settings file.\n"
           "\n"
           "Usage: raz6100-sim [options]\n"
           "\n"
           "Options:\n"
           "  --com N                  COM number of the printed entry (default 9)\n"
           "  --model RAZ6100|MXLW6100 module model (default RAZ6100)\n"
           "  --address N              module address, 1 to 255 (default 1)\n"
           "  --boot-loader            start in the boot loader: no user program\n"
           "  --boot-version M.N       boot-loader version (default 2.1)\n"
           "  --device-version XXXX    device version as the tool shows it after V (default "
           "5006)\n"
           "  --hardware-version TEXT  hardware-version text, at most 16 characters\n"
           "  --reply-delay MS         time from request to answer (default 5)\n"
           "  --baud N                 the module's line speed outside a download (default\n"
           "                           9600)\n"
           "  --pace                   requests and answers take their time on the line\n"
           "                           at the baud rate the tool set\n"
           "  --meter ADDRESS          the instrument's address (default: the first free\n"
           "                           127.0.0.N from N = 2 on)\n"
           "  --no-meter               no measuring instrument\n"
           "  --next-unit-file PATH    when PATH appears, the next unit of the batch takes the\n"
           "                           line (serial number one higher, factory parameters and\n"
           "                           calibration, the same firmware); PATH is removed\n"
           "  --help                   this text\n"
           "  --version                the program's version\n"
           "\n"
           "Example:\n"
           "  raz6100-sim --com 9 --model MXLW6100 --address 3\n"
           "    prints COM9=/dev/pts/4; then, in another terminal:\n"
           "  RAZ6100_PORTS='COM9=/dev/pts/4' raz6100set\n";
}

// Options left unset keep whatever the module already has, while the boot-loader state and baud
// rate are written every time. Model and address are not handled here, because the caller passes
// them to the module's constructor.
void ApplyOptions(const SimOptions& options, sim::Module& module) {
    module.SetBootLoader(options.bootLoader);
    if (options.bootVersion) module.SetBootLoaderVersion(*options.bootVersion);
    if (options.deviceVersion) module.SetDeviceVersion(*options.deviceVersion);
    if (options.hardwareVersion) module.SetHardwareVersion(*options.hardwareVersion);
    if (options.replyDelayMs) module.faults().replyDelayMs = *options.replyDelayMs;
    // Works on a copy of the current settings so that only the speed changes and the other line
    // settings go back as they were.
    devlink::LineSettings line = module.line();
    line.baud = options.baud;
    module.SetLine(line);
}

}  // namespace simapp
