/*
 * Encodes the read and write requests for one slave entry and decodes the module's answers. The
 * two request functions only assemble the payload and hand it to devlink::BuildFrame with the
 * address and function code. An answer goes through ParseSlaveReply first, which checks the length
 * and copies the record; EntryOfRecord then picks the fields out of that copy. This second step is
 * meaningful only for read answers, since an acknowledgement leaves the record all zero.
 */
#include "dialogs/slave/SlaveFrames.h"

#include <algorithm>

namespace dialogs {
namespace {

constexpr std::uint8_t kRead = 0x00;
constexpr std::uint8_t kWrite = 0x01;
constexpr std::uint8_t kOneEntry = 0x01;
constexpr std::size_t kCrcSize = 2;
constexpr std::size_t kKindAt = 2;
constexpr std::size_t kHandleAt = 3;
constexpr std::size_t kRecordAt = 5;
// 3 + 1 + 2 = 6 bytes, the shortest answer accepted; a read answer needs 5 + 16 + 2 = 23.
constexpr std::size_t kAcknowledgementSize = kHandleAt + 1 + kCrcSize;
constexpr std::size_t kReadAnswerSize = kRecordAt + kSlaveRecordSize + kCrcSize;

// Offsets of the entry fields inside the record (reply bytes 7-13).
constexpr std::size_t kAddressAt = 2;
constexpr std::size_t kProtocolAt = 3;
constexpr std::size_t kTypeAt = 4;
constexpr std::size_t kPeriodAt = 6;
constexpr std::size_t kCommandAt = 8;

std::uint8_t Low(std::uint16_t value) {
    return static_cast<std::uint8_t>(value & 0xFFU);
}
std::uint8_t High(std::uint16_t value) {
    return static_cast<std::uint8_t>(value >> 8);
}
// Low byte first: 0x2C, 0x01 gives 0x012C, or 300. Needs at + 1 below 16, as operator[] is not
// required to check.
std::uint16_t Word(const SlaveRecord& record, std::size_t at) {
    return static_cast<std::uint16_t>(record[at] | record[at + 1] << 8);
}

}  // namespace

devlink::Frame ReadSlaveEntry(std::uint8_t address, std::uint8_t handle) {
    const std::array<std::uint8_t, 3> payload{kRead, handle, kOneEntry};
    return devlink::BuildFrame(address, devlink::fn::kSlave, payload);
}

devlink::Frame WriteSlaveEntry(std::uint8_t address, std::uint8_t handle, const SlaveEntry& entry) {
    // From the first 0x00 on, the payload follows the record layout of a read answer:
    // entry.address is payload byte 5 and so frame byte 7, which matches kAddressAt at record
    // offset 2.
    const std::array<std::uint8_t, 13> payload{kWrite,
                                               handle,
                                               kOneEntry,
                                               0x00,
                                               0x00,
                                               entry.address,
                                               entry.protocol,
                                               Low(entry.deviceType),
                                               High(entry.deviceType),
                                               Low(entry.period),
                                               High(entry.period),
                                               entry.command,
                                               0x00};
    return devlink::BuildFrame(address, devlink::fn::kSlave, payload);
}

std::optional<SlaveReply> ParseSlaveReply(std::span<const std::uint8_t> reply) {
    if (reply.size() < kAcknowledgementSize) return std::nullopt;
    SlaveReply parsed;
    parsed.writeAcknowledged = reply[kKindAt] == kWrite;
    parsed.handle = reply[kHandleAt];
    // Has to come before the second length test, which a 6-byte acknowledgement would fail.
    if (parsed.writeAcknowledged) return parsed;
    if (reply.size() < kReadAnswerSize) return std::nullopt;
    std::copy_n(reply.begin() + kRecordAt, kSlaveRecordSize, parsed.record.begin());
    return parsed;
}

SlaveEntry EntryOfRecord(const SlaveRecord& record) {
    SlaveEntry entry;
    entry.address = record[kAddressAt];
    entry.protocol = record[kProtocolAt];
    entry.deviceType = Word(record, kTypeAt);
    entry.period = Word(record, kPeriodAt);
    entry.command = record[kCommandAt];
    return entry;
}

}  // namespace dialogs
