#pragma once
// The slave-entry requests (function 0x7D) and their answers.
//
// Read:  [address, 0x7D, 0x00, handle, 0x01, CRC]
// Write: [address, 0x7D, 0x01, handle, 0x01, 0x00, 0x00, entry address, protocol,
//         device type (2 bytes), period (2 bytes), command, 0x00, CRC], 16-bit fields low byte
//         first.
// Answer: byte 2 is 1 for a write acknowledgement and anything else for a read, byte 3 the
// handle; a read answer carries the entry's 16-byte record in bytes 5-20.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "dialogs/slave/SlaveEntry.h"
#include "link/Frames.h"

namespace dialogs {

constexpr std::size_t kSlaveRecordSize = 16;
using SlaveRecord = std::array<std::uint8_t, kSlaveRecordSize>;

devlink::Frame ReadSlaveEntry(std::uint8_t address, std::uint8_t handle);
devlink::Frame WriteSlaveEntry(std::uint8_t address, std::uint8_t handle, const SlaveEntry& entry);

struct SlaveReply {
    bool writeAcknowledged = false;
    std::uint8_t handle = 0;
    SlaveRecord record{};  // read answers only
};

// The answer in `reply` (CRC included); nothing when it is too short for its kind.
std::optional<SlaveReply> ParseSlaveReply(std::span<const std::uint8_t> reply);

// The entry fields of a read answer's record.
SlaveEntry EntryOfRecord(const SlaveRecord& record);

}  // namespace dialogs
