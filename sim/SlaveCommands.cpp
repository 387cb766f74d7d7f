// The slave entries: reading and writing one entry (0x7D).

#include <algorithm>
#include <array>

#include "sim/Commands.h"
#include "sim/SlaveTable.h"

namespace sim {
namespace {

constexpr std::uint8_t kSlaveParameters = 0x7D;
constexpr std::uint8_t kRead = 0x00;
constexpr std::uint8_t kWrite = 0x01;
constexpr std::size_t kHeaderSize = 3;    // read or write, handle, 0x01
constexpr std::size_t kWrittenSize = 10;  // frame bytes 5-14: the record's first ten bytes
constexpr std::size_t kWriteSize = kHeaderSize + kWrittenSize;

Reply ReadEntry(const ModuleState& state, std::span<const std::uint8_t> payload) {
    const SlaveRecord record = SlaveRecordAt(state.maintenance.groups, payload[1]);
    std::array<std::uint8_t, kHeaderSize + kSlaveRecordSize> answer{};
    std::copy(payload.begin(), payload.end(), answer.begin());
    std::copy(record.begin(), record.end(), answer.begin() + kHeaderSize);
    return MakeFrame(state.address, kSlaveParameters, answer);
}

Reply WriteEntry(ModuleState& state, std::span<const std::uint8_t> payload) {
    SlaveRecord record = SlaveRecordAt(state.maintenance.groups, payload[1]);
    std::copy(payload.begin() + kHeaderSize, payload.end(), record.begin());
    SetSlaveRecord(state.maintenance.groups, payload[1], record);
    return MakeFrame(state.address, kSlaveParameters, payload.first(kHeaderSize));
}

}  // namespace

// Read: 0x00, handle, 0x01; the answer repeats them and adds the entry's 16-byte record.
// Write: 0x01, handle, 0x01, then ten bytes that replace the first ten of the record; the
// answer repeats the three. Handles from 16 on do not exist.
Reply SlaveParameters(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() < kHeaderSize) {
        return MakeException(state.address, kSlaveParameters, kIllegalDataValue);
    }
    if (payload[1] >= kSlaveEntryCount) {
        return MakeException(state.address, kSlaveParameters, kIllegalDataAddress);
    }
    if (payload[0] == kRead && payload.size() == kHeaderSize) return ReadEntry(state, payload);
    if (payload[0] == kWrite && payload.size() == kWriteSize) return WriteEntry(state, payload);
    return MakeException(state.address, kSlaveParameters, kIllegalDataValue);
}

}  // namespace sim
