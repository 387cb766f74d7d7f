#pragma once
// The serial ports of the machine, numbered as the "COM%d" ports the user picks from.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Environment variable holding the explicit port map, e.g. "COM9=/dev/pts/4;COM3=/dev/ttyUSB0".
inline constexpr const char* kPortMapVariable = "RAZ6100_PORTS";

struct SerialPortEntry {
    int number = 0;      // n of "COMn"
    std::string device;  // what the serial device opens: "/dev/ttyUSB0", "\\.\COM3"

    bool operator==(const SerialPortEntry&) const = default;
};

// The machine's ports in list order. Windows: the system's serial-port registry. Elsewhere: the
// map in kPortMapVariable, then the devices found by the probe described below; a malformed
// entry of the map is logged as a warning naming it (once per value of the variable).
std::vector<SerialPortEntry> ListSerialPorts();

// The listing rule without the machine. First the entries of `portMap` ("COMn=device" separated
// by ';') in the order written; malformed entries are skipped, a number given twice is listed
// twice. Then COM1-32 = /dev/ttyS0-31, COM33-64 = /dev/ttyUSB0-31, COM65-96 = /dev/ttyACM0-31,
// each listed when `present(number, device)` says the device exists; `present` is not asked
// about numbers the map already gives.
std::vector<SerialPortEntry> ListSerialPorts(
    std::string_view portMap,
    const std::function<bool(int comNumber, const std::string& device)>& present);

// The entries of `portMap` that ParsePortMap skips, as written (spaces around them removed);
// empty entries (";;", a trailing ';') are not counted as malformed.
std::vector<std::string> MalformedPortMapEntries(std::string_view portMap);

// Device of the first port numbered `number` in ListSerialPorts(); nullopt when there is none.
std::optional<std::string> DeviceForPort(int number);

}  // namespace platform
