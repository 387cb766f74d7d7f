// The port-listing rule shared by every system: the explicit map first, then the probed ranges.

#include "platform/SerialPorts.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {
namespace {

struct ProbeRange {
    int firstNumber;
    std::string_view devicePrefix;
};

constexpr int kPortsPerRange = 32;
// Each range starts kPortsPerRange after the one before, so no COM number falls into two ranges.
// Changing that constant means changing the first numbers too.
constexpr ProbeRange kProbeRanges[] = {
    {1, "/dev/ttyS"},
    {33, "/dev/ttyUSB"},
    {65, "/dev/ttyACM"},
};

std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for bytes above 0x7F.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Ignores case by raising only the name's letters, so kPrefix itself must stay in capitals.
bool StartsWithComPrefix(std::string_view name) {
    constexpr std::string_view kPrefix = "COM";
    if (name.size() < kPrefix.size()) {
        return false;
    }
    return std::equal(kPrefix.begin(), kPrefix.end(), name.begin(), [](char expected, char c) {
        return expected == std::toupper(static_cast<unsigned char>(c));
    });
}

// "COMn" with n a positive decimal number and nothing else; nullopt otherwise.
std::optional<int> ParsePortName(std::string_view name) {
    if (!StartsWithComPrefix(name)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(3);
    int number = 0;
    // from_chars needs no terminating zero, which a string_view does not promise, and skips no
    // spaces. It stops at the first character that does not fit, so "COM3x" fails on the end
    // check; a number too large for int fails on the error. "COM007" gives 7.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        number <= 0) {
        return std::nullopt;
    }
    return number;
}

// One "COMn=device" entry; spaces around the name and the device are ignored.
std::optional<SerialPortEntry> ParseMapEntry(std::string_view entry) {
    // Splits at the first '=', so a device path may contain further ones.
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> number = ParsePortName(Trim(entry.substr(0, equals)));
    const std::string_view device = Trim(entry.substr(equals + 1));
    if (!number || device.empty()) {
        return std::nullopt;
    }
    return SerialPortEntry{*number, std::string(device)};
}

// Calls `visit` with each ';'-separated entry of `portMap`, in the order written.
template <class Visit>
void ForEachMapEntry(std::string_view portMap, Visit visit) {
    while (!portMap.empty()) {
        const std::size_t separator = portMap.find(';');
        visit(portMap.substr(0, separator));
        // A trailing ';' leaves nothing and ends the loop without another visit, while ";;" in the
        // middle does visit an empty entry.
        portMap = separator == std::string_view::npos ? std::string_view{}
                                                      : portMap.substr(separator + 1);
    }
}

std::vector<SerialPortEntry> ParsePortMap(std::string_view portMap) {
    std::vector<SerialPortEntry> ports;
    ForEachMapEntry(portMap, [&](std::string_view text) {
        if (auto entry = ParseMapEntry(text)) ports.push_back(std::move(*entry));
    });
    return ports;
}

bool IsListed(const std::vector<SerialPortEntry>& ports, int number) {
    return std::any_of(ports.begin(), ports.end(),
                       [number](const SerialPortEntry& port) { return port.number == number; });
}

}  // namespace

std::vector<std::string> MalformedPortMapEntries(std::string_view portMap) {
    std::vector<std::string> malformed;
    ForEachMapEntry(portMap, [&](std::string_view text) {
        // Uses the same parser as ParsePortMap, so an entry is either listed or reported here,
        // apart from blank ones, which are neither.
        if (!Trim(text).empty() && !ParseMapEntry(text)) malformed.emplace_back(Trim(text));
    });
    return malformed;
}

std::vector<SerialPortEntry> ListSerialPorts(
    std::string_view portMap,
    const std::function<bool(int comNumber, const std::string& device)>& present) {
    // The map comes first because the IsListed check below lets its numbers override the probe:
    // with "COM33=/dev/pts/4", /dev/ttyUSB0 is not added.
    std::vector<SerialPortEntry> ports = ParsePortMap(portMap);
    for (const ProbeRange& range : kProbeRanges) {
        for (int index = 0; index < kPortsPerRange; ++index) {
            // Index 5 in the range that starts at 33 gives COM38 for /dev/ttyUSB5.
            const int number = range.firstNumber + index;
            std::string device = std::string(range.devicePrefix) + std::to_string(index);
            if (!IsListed(ports, number) && present(number, device)) {
                ports.push_back({number, std::move(device)});
            }
        }
    }
    return ports;
}

std::optional<std::string> DeviceForPort(int number) {
    // Builds the whole list again on each call, so the answer follows devices that come and go.
    // When a number is listed twice, the first entry wins.
    for (SerialPortEntry& port : ListSerialPorts()) {
        if (port.number == number) {
            return std::move(port.device);
        }
    }
    return std::nullopt;
}

}  // namespace platform
