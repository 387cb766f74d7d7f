/*
 * Keeps the slave entries as consecutive 16-byte records in the stored bytes of the Slaves group.
 * Reads leave the group as it is and give a default record for an entry it lacks, while writes
 * first grow it to the full table. The functions on fields go through those on records, so both
 * work on the same bytes.
 */
#include "sim/SlaveTable.h"

#include <algorithm>
#include <vector>

namespace sim {
namespace {

constexpr std::size_t kAddressAt = 2;
constexpr std::size_t kProtocolAt = 3;
constexpr std::size_t kTypeAt = 4;
constexpr std::size_t kPeriodAt = 6;
constexpr std::size_t kCommandAt = 8;
constexpr std::size_t kTableSize = kSlaveEntryCount * kSlaveRecordSize;

void PutWord(SlaveRecord& record, std::size_t at, std::uint16_t value) {
    record[at] = static_cast<std::uint8_t>(value & 0xFFU);
    record[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t Word(const SlaveRecord& record, std::size_t at) {
    return static_cast<std::uint16_t>(record[at] | record[at + 1] << 8);
}

// Bytes 0, 1 and 9 to 15 stay zero: a default entry gives 00 00 00 01 07 00 01 00 11, then zeros.
SlaveRecord RecordOf(const SlaveEntry& entry) {
    SlaveRecord record{};
    record[kAddressAt] = entry.address;
    record[kProtocolAt] = entry.protocol;
    PutWord(record, kTypeAt, entry.deviceType);
    PutWord(record, kPeriodAt, entry.period);
    record[kCommandAt] = entry.command;
    return record;
}

// The group grown to the whole table, the missing entries with their defaults.
std::vector<std::uint8_t>& WholeTable(GroupBlocks& groups) {
    std::vector<std::uint8_t>& table = groups.Stored(ParameterGroup::Slaves);
    const SlaveRecord fresh = RecordOf(SlaveEntry{});
    // Growth may start inside an entry: with 20 bytes held, the next one is byte 4 of the default
    // record.
    while (table.size() < kTableSize) {
        const std::size_t at = table.size() % kSlaveRecordSize;
        table.push_back(fresh[at]);
    }
    return table;
}

}  // namespace

SlaveRecord SlaveRecordAt(const GroupBlocks& groups, std::size_t handle) {
    const std::vector<std::uint8_t>& table = groups.Stored(ParameterGroup::Slaves);
    const std::size_t first = handle * kSlaveRecordSize;
    // An entry held only in part counts as absent: handle 1 needs 32 bytes.
    if (table.size() < first + kSlaveRecordSize) return RecordOf(SlaveEntry{});
    SlaveRecord record{};
    std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(first), kSlaveRecordSize,
                record.begin());
    return record;
}

void SetSlaveRecord(GroupBlocks& groups, std::size_t handle, const SlaveRecord& record) {
    // Growing first keeps the copy in range for handles below 16, even when the group was empty.
    std::vector<std::uint8_t>& table = WholeTable(groups);
    std::copy(record.begin(), record.end(),
              table.begin() + static_cast<std::ptrdiff_t>(handle * kSlaveRecordSize));
}

SlaveEntry SlaveEntryAt(const GroupBlocks& groups, std::size_t handle) {
    const SlaveRecord record = SlaveRecordAt(groups, handle);
    SlaveEntry entry;
    entry.address = record[kAddressAt];
    entry.protocol = record[kProtocolAt];
    entry.deviceType = Word(record, kTypeAt);
    entry.period = Word(record, kPeriodAt);
    entry.command = record[kCommandAt];
    return entry;
}

void SetSlaveEntry(GroupBlocks& groups, std::size_t handle, const SlaveEntry& entry) {
    // Starts from the present record so that its spare bytes survive; only bytes 2 to 8 are
    // replaced.
    SlaveRecord record = SlaveRecordAt(groups, handle);
    const SlaveRecord fields = RecordOf(entry);
    std::copy(fields.begin() + kAddressAt, fields.begin() + kCommandAt + 1,
              record.begin() + kAddressAt);
    SetSlaveRecord(groups, handle, record);
}

}  // namespace sim
