// The machine's serial ports on POSIX systems: the environment's map, then device nodes that
// belong to real hardware.

#include "platform/SerialPorts.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/Log.h"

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

// The port list is read again whenever the user opens it: the same mistake is told once.
void WarnAboutMalformedEntries(const std::string& portMap) {
    static std::mutex mutex;
    static std::string lastWarned;
    const std::lock_guard lock(mutex);
    if (portMap == lastWarned) return;
    lastWarned = portMap;
    for (const std::string& entry : MalformedPortMapEntries(portMap)) {
        Log("ports", std::string(kPortMapVariable) + ": ignoring the entry \"" + entry +
                         "\" (the form is COMn=device, for example COM3=/dev/ttyUSB0)");
    }
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts() {
    const char* variable = std::getenv(kPortMapVariable);
    const std::string portMap = variable != nullptr ? variable : "";
    WarnAboutMalformedEntries(portMap);
    return ListSerialPorts(portMap, DevicePresent);
}

}  // namespace platform
