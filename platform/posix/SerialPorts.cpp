// The machine's serial ports on POSIX systems: the environment's map, then device nodes that
// belong to real hardware.

#include "platform/SerialPorts.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

bool IsCharacterDevice(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Linux creates /dev/ttyS* nodes for UART slots that no hardware answered; the driver reports
// such a slot with UART type 0. The device itself is not opened: opening can block or toggle
// modem lines.
bool IsProbedUart(const std::string& name) {
    std::ifstream typeFile("/sys/class/tty/" + name + "/type");
    int uartType = 0;
    return static_cast<bool>(typeFile >> uartType) && uartType != 0;
}

bool DevicePresent(int /*comNumber*/, const std::string& device) {
    constexpr std::string_view kDevDirectory = "/dev/";
    constexpr std::string_view kUartName = "ttyS";
    if (!IsCharacterDevice(device)) {
        return false;
    }
    const std::string_view path = device;
    if (path.starts_with(kDevDirectory) &&
        path.substr(kDevDirectory.size()).starts_with(kUartName)) {
        return IsProbedUart(device.substr(kDevDirectory.size()));
    }
    return true;
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts() {
    const char* portMap = std::getenv(kPortMapVariable);
    return ListSerialPorts(portMap != nullptr ? portMap : "", DevicePresent);
}

}  // namespace platform
