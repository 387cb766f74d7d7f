/*
 * Finds a serial adapter's latency timer by turning the device path into its kernel name and
 * reading one line of sysfs. Links are resolved first, because sysfs lists ports under the kernel
 * name only.
 */
#include "platform/posix/UsbLatencyTimer.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace platform::posix {
namespace {

// "ttyUSB0" for /dev/ttyUSB0 and for a link that leads to it.
std::string DeviceName(const std::string& device) {
    // With an error code canonical() does not throw; a path that cannot be resolved is used as
    // given.
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(device, error);
    return (error ? std::filesystem::path(device) : resolved).filename().string();
}

}  // namespace

std::optional<int> UsbLatencyTimerMs(const std::string& device,
                                     const std::filesystem::path& sysRoot) {
    const std::string name = DeviceName(device);
    if (name.empty()) return std::nullopt;
    std::ifstream file(sysRoot / "class" / "tty" / name / "device" / "latency_timer");
    std::string text;
    if (!std::getline(file, text)) return std::nullopt;
    int milliseconds = 0;
    const char* end = text.data() + text.size();
    const auto [last, failure] = std::from_chars(text.data(), end, milliseconds);
    // The whole line must be a number: "16" gives 16, while "16 ms" or an empty line gives
    // nothing.
    if (failure != std::errc{} || last != end || milliseconds < 0) return std::nullopt;
    return milliseconds;
}

}  // namespace platform::posix
