/*
 * Judges a received block by its bytes alone, with CheckReply also looking at the request in
 * flight, and keeps no state between calls. HardwareVersionText tests only the length, so
 * IsHardwareVersionFrame has to accept the block first.
 */
#include "link/Reply.h"

#include <algorithm>

#include "link/Crc.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "platform/CodePage936.h"

namespace devlink {

bool IsHardwareVersionFrame(std::span<const std::uint8_t> reply) {
    return reply.size() >= 3 && reply[0] == 0x55 && reply[2] == 0x15;
}

std::string HardwareVersionText(std::span<const std::uint8_t> reply) {
    if (reply.size() <= 3) return {};
    const auto text = reply.subspan(3, std::min<std::size_t>(reply.size() - 3, 16));
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    return platform::GbkToUtf8(std::string(text.begin(), end));
}

bool IsBootLoaderAnswer(std::span<const std::uint8_t> reply) {
    return reply.size() == 5 && reply[1] == 0x11 && reply[2] == 0xFF;
}

std::string BootVersionText(std::uint8_t version) {
    // Each half prints in decimal, so 0x12 gives "1.2" and 0x1A gives "1.10".
    return std::to_string(version >> 4) + "." + std::to_string(version & 0x0FU);
}

namespace {

// Length of the answer to a request with function byte `function` when it is longer than
// kCrcCheckedLength; 0 when its answer is short.
std::size_t LongAnswerLength(std::uint8_t function) {
    return function == fn::kRetentionRead ? kRetentionAnswerLength : 0;
}

}  // namespace

ReplyCheck CheckReply(std::span<const std::uint8_t> reply, std::span<const std::uint8_t> request) {
    if (reply.size() <= kCrcCheckedLength) {
        return CrcValid(reply) ? ReplyCheck::Intact : ReplyCheck::CrcError;
    }
    // The size test covers the empty request; reply[1] exists because the block is longer than 300
    // bytes here.
    if (request.size() < 2 || reply[1] != request[1]) return ReplyCheck::Corrupt;
    // A function without a long answer yields 0, which a block this long cannot equal.
    return reply.size() == LongAnswerLength(request[1]) ? ReplyCheck::Intact : ReplyCheck::Corrupt;
}

unsigned ReplyTimeoutMs(int currentTag, int pendingOperation) {
    // The current tag is tested before the pending operation, so its longer wait wins.
    if (currentTag == tag::kSlaveWrite) return 10000;
    if (currentTag == tag::kRestoreDefaults) return 15000;
    if (pendingOperation == tag::kRamTest) return 10000;
    return 2000;
}

}  // namespace devlink
