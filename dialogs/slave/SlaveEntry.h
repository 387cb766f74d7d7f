#pragma once
// One of the module's 16 slave entries, and the codes its device type and protocol travel as.

#include <array>
#include <cstddef>
#include <cstdint>

namespace dialogs {

constexpr std::size_t kSlaveCount = 16;

struct SlaveEntry {
    std::uint8_t address = 0;
    std::uint8_t protocol = 0;     // 1 Modbus RTU, 2 Modbus ASCII
    std::uint16_t deviceType = 0;  // see DeviceTypeCode
    std::uint16_t period = 0;      // scan period
    std::uint8_t command = 0;      // scan command
};

// What "恢复默认配置" writes into every entry.
constexpr SlaveEntry kDefaultSlaveEntry{0, 1, 7, 1, 0x11};

// The device-type list in its shown order (not sorted); the last two are "other device" and
// "not configured".
constexpr std::size_t kDeviceTypeCount = 17;
extern const std::array<const char*, kDeviceTypeCount> kDeviceTypeNames;

// The protocol list; the third item stands for any code the tool does not know.
extern const std::array<const char*, 3> kProtocolNames;

// Code of the device type at list index `index`: 0-14 give 1-15, 15 gives 254 and any other
// index, -1 (nothing selected) included, 255.
std::uint16_t DeviceTypeCode(int index);
// List index of device-type `code`: 1-15 give 0-14, 254 gives 15, anything else 16.
int DeviceTypeIndex(std::uint16_t code);
// List index of protocol `code`: 1 gives 0, 2 gives 1, anything else 2.
int ProtocolIndex(std::uint8_t code);

}  // namespace dialogs
