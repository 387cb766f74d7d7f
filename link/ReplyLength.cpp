#include "link/ReplyLength.h"

#include "link/Frames.h"
#include "link/Reply.h"

namespace devlink {
namespace {

constexpr std::size_t kEnvelope = 4;         // address, function, two CRC bytes
constexpr std::size_t kRegisterRead = 8;     // a 0x03 request: start and count, 16 bits each
constexpr std::size_t kMostRegisters = 125;  // the most one standard read may ask for
constexpr std::size_t kSlaveRecord = 16;
constexpr std::size_t kZigbeeRecord = 34;
constexpr std::uint8_t kSlaveReadKind = 0x00;

// Standard read: address, 0x03, byte count, the registers, CRC.
std::size_t RegisterReadAnswer(std::span<const std::uint8_t> request) {
    if (request.size() != kRegisterRead) return 0;
    const std::size_t count = static_cast<std::size_t>(request[4]) << 8 | request[5];
    if (count == 0 || count > kMostRegisters) return 0;
    return kEnvelope + 1 + 2 * count;
}

// The slave read answers with the kind, handle and 0x01 before the record. A write's
// acknowledgement names kind and handle; no layout fixes what follows them.
std::size_t SlaveAnswer(std::span<const std::uint8_t> request) {
    if (request.size() < kEnvelope + 1 || request[2] != kSlaveReadKind) return 0;
    return kEnvelope + 3 + kSlaveRecord;
}

}  // namespace

std::size_t ExpectedReplyLength(std::span<const std::uint8_t> request) {
    if (request.size() < kEnvelope) return 0;
    switch (request[1]) {
        case fn::kReadRegisters:
            return RegisterReadAnswer(request);
        case fn::kWriteRegisters:
            return kEnvelope + 4;  // start and count echoed
        case fn::kAqPoint:
            return request.size();  // the request echoed
        case fn::kClockRead:
            return kEnvelope + 8;  // year (16 bits), month, day, hour, minute, second, weekday
        case fn::kParameterRead:
            return kEnvelope + 53;  // the 53-byte parameter block
        case fn::kParameterWrite:
            return kEnvelope;  // acknowledged without payload
        case fn::kSlave:
            return SlaveAnswer(request);
        case fn::kZigbeeRead:
            return kEnvelope + kZigbeeRecord;
        case fn::kPacketCount:
        case fn::kProgramPacket:
            return kEnvelope + 2;  // a 16-bit number
        case fn::kBootVersion:
            return kEnvelope + 1;  // the version byte
        case fn::kRetentionRead:
            return kRetentionAnswerLength;
        default:
            return 0;
    }
}

}  // namespace devlink
