#pragma once
// The latency timer of a USB serial adapter as Linux shows it: `latency_timer` in the adapter's
// USB serial node in sysfs, which /sys/class/tty/<name>/device leads to. FTDI adapters and
// their clones have one (16 ms by default); UARTs, pseudo-terminals and most other adapters
// have none.

#include <filesystem>
#include <optional>
#include <string>

namespace platform::posix {

// The timer of `device` ("/dev/ttyUSB0", or a link to it such as /dev/serial/by-id/...) in
// milliseconds; nothing when it has none or it cannot be read. `sysRoot` is where sysfs is
// mounted.
std::optional<int> UsbLatencyTimerMs(const std::string& device,
                                     const std::filesystem::path& sysRoot = "/sys");

}  // namespace platform::posix
