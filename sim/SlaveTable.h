#pragma once
// The module's 16 slave entries. They are the slave parameter group (ParameterGroup::Slaves),
// so that the restore commands bring them back like the other groups, kept as 16 bytes per
// entry, the record the 0x7D answer carries. An entry the group does not hold (the group was
// never written, or was restored to its empty factory state) reads as the firmware's default.

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/ParameterGroups.h"

namespace sim {

constexpr std::size_t kSlaveEntryCount = 16;
constexpr std::size_t kSlaveRecordSize = 16;
using SlaveRecord = std::array<std::uint8_t, kSlaveRecordSize>;

// The fields of an entry; the other bytes of its record are spare. Defaults as the firmware's.
struct SlaveEntry {
    std::uint8_t address = 0;      // record byte 2
    std::uint8_t protocol = 1;     // record byte 3: 1 Modbus RTU, 2 Modbus ASCII
    std::uint16_t deviceType = 7;  // record bytes 4 and 5, low byte first
    std::uint16_t period = 1;      // record bytes 6 and 7, low byte first
    std::uint8_t command = 0x11;   // record byte 8
    friend bool operator==(const SlaveEntry&, const SlaveEntry&) = default;
};

// `handle` must be below kSlaveEntryCount.
SlaveRecord SlaveRecordAt(const GroupBlocks& groups, std::size_t handle);
void SetSlaveRecord(GroupBlocks& groups, std::size_t handle, const SlaveRecord& record);
SlaveEntry SlaveEntryAt(const GroupBlocks& groups, std::size_t handle);
void SetSlaveEntry(GroupBlocks& groups, std::size_t handle, const SlaveEntry& entry);

}  // namespace sim
