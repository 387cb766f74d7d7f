// What a port is on Windows: the registry's serial-port listing says no more than its name; an
// FTDI adapter's ids and latency timer come from the driver's keys in the device enumeration.

#include "platform/PortDetails.h"

#include <charconv>
#include <string_view>

#include "platform/win32/FtdiPorts.h"

namespace platform {
namespace {

// n of a device "\\.\COMn"; nothing for another form.
std::optional<int> ComNumber(std::string_view device) {
    constexpr std::string_view kPrefix = "\\\\.\\COM";
    if (!device.starts_with(kPrefix)) return std::nullopt;
    const std::string_view digits = device.substr(kPrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

}  // namespace

PortDetails DescribePort(const std::string& device) {
    PortDetails details;
    details.exists = true;
    const std::optional<int> number = ComNumber(device);
    const std::optional<win32::FtdiPort> ftdi =
        number ? win32::FindFtdiPort(*number) : std::nullopt;
    if (ftdi) {
        details.kind = "USB serial adapter (FTDI driver)";
        details.vendorId = ftdi->vendorId;
        details.productId = ftdi->productId;
        details.serialNumber = ftdi->serialNumber;
        details.latencyTimerMs = ftdi->latencyTimerMs;
    }
    return details;
}

std::string LatencyTimerAdvice() {
    return "set it to 1 in the Device Manager: the port's Properties, Port Settings, Advanced, "
           "Latency Timer (msec); see the README";
}

}  // namespace platform
