#pragma once
// USB serial adapters of the FTDI driver, as the registry's device enumeration records them:
// under SYSTEM\CurrentControlSet\Enum\FTDIBUS one key per adapter named by its device id
// ("VID_0403+PID_6001+A10KZ3A"), below it one key per instance ("0000"), and in the instance's
// "Device Parameters" its COM name ("PortName", "COM3") and the driver's latency timer in
// milliseconds ("LatencyTimer", a DWORD). Adapters unplugged since keep their keys.

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

struct FtdiPort {
    std::string vendorId, productId;    // four hexadecimal digits each, as the id writes them
    std::string serialNumber;           // empty when the id carries none
    std::optional<int> latencyTimerMs;  // nothing when the driver has not stored one
};

// The ids in a device id "VID_vvvv+PID_pppp+SERIAL". The driver appends the adapter's port
// letter (A, B, ...) to its serial number; that letter is dropped. An id of another form gives
// empty fields.
FtdiPort FtdiPortFromDeviceId(std::wstring_view deviceId);

// The adapter port that is "COM<comNumber>", from the local machine's FTDIBUS key; the first
// found when stale keys name the same port; nothing when no FTDI adapter has that name or the
// key cannot be read.
std::optional<FtdiPort> FindFtdiPort(int comNumber);

}  // namespace platform::win32
