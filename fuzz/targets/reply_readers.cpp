// The readers of a module's reply below the main window, each fed directly: the reply check
// against the request in flight and the early end of a block, the hardware-version and boot
// loader answers, the traffic record's description, the parameter block and device-version
// answers, the I/O poll answer, the slave-entry answer, the ZigBee configuration record and the
// clock answer's weekday. The input is a reader choice, a request of up to 15 bytes (where the
// reader looks at one) and a firmware version, then the reply as received (up to one block).
// The whole window's handling of replies stays with main_window_replies.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "dialogs/slave/SlaveFrames.h"
#include "dialogs/zigbee/ZigbeeProtocol.h"
#include "fuzz/FuzzInput.h"
#include "link/Crc.h"
#include "link/FrameDecoding.h"
#include "link/Frames.h"
#include "link/Reply.h"
#include "link/ReplyLength.h"
#include "link/SerialLink.h"
#include "module/io/IoAnswer.h"
#include "module/maintenance/ClockFrames.h"
#include "module/parameters/ParameterFrames.h"
#include "platform/SerialDevice.h"
#include "platform/Utf8.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

void Require(bool promise) {
    if (!promise) __builtin_trap();
}

void RequireText(const std::string& text) {
    Require(platform::IsUtf8(text));
}

// Taken as intact only with its CRC, or as the awaited long answer of the request in flight.
void CheckedReply(Bytes reply, Bytes request) {
    if (devlink::CheckReply(reply, request) != devlink::ReplyCheck::Intact) return;
    if (reply.size() <= devlink::kCrcCheckedLength) {
        Require(devlink::CrcValid(reply));
        return;
    }
    Require(reply.size() == devlink::kRetentionAnswerLength && request.size() >= 2 &&
            reply[1] == request[1] && request[1] == devlink::fn::kRetentionRead);
}

// The reader ends a block early only on exactly the answer's length with its CRC intact.
void EarlyBlockEnd(Bytes reply, Bytes request) {
    const platform::BlockEnd end{devlink::ExpectedReplyLength(request), devlink::CrcValid};
    if (!end.Ends(reply)) return;
    Require(reply.size() == end.length && devlink::CrcValid(reply));
}

void HardwareVersionAnswer(Bytes reply) {
    if (!devlink::IsHardwareVersionFrame(reply)) return;
    const std::string text = devlink::HardwareVersionText(reply);
    RequireText(text);
    Require(text.find('\0') == std::string::npos);
}

void BootLoaderAnswer(Bytes reply) {
    if (!devlink::IsBootLoaderAnswer(reply)) return;
    Require(reply.size() == 5);
    RequireText(devlink::BootVersionText(reply[3]));
}

void Description(Bytes frame) {
    RequireText(devlink::DescribeFrame(frame, false));
    RequireText(devlink::DescribeFrame(frame, true));
    const auto function = devlink::FrameFunction(frame);
    if (frame.size() < 2 || devlink::IsHardwareVersionFrame(frame)) {
        Require(!function);
    } else {
        Require(function == frame[1]);
    }
}

void ParameterAnswers(Bytes reply) {
    Require(module::ReadParameterAnswer(reply).has_value() == (reply.size() >= 57));
    Require(module::ReadDeviceVersion(reply).has_value() == (reply.size() >= 7));
}

void IoPollAnswer(Bytes reply, std::uint16_t deviceVersion) {
    const auto answer = module::ReadIoAnswer(reply, deviceVersion);
    Require(answer.has_value() == (reply.size() >= 27));
    if (!answer) return;
    Require(answer->counts.has_value() == module::ReportsHighSpeedCounts(deviceVersion));
    Require(answer->batteryTenths.has_value() == module::ReportsBattery(deviceVersion));
}

// A read answer's entry written back unchanged carries the record's bytes again.
void SlaveEntryAnswer(Bytes reply) {
    const auto parsed = dialogs::ParseSlaveReply(reply);
    if (!parsed) return;
    Require(reply.size() >= 6 && parsed->handle == reply[3]);
    Require(parsed->writeAcknowledged == (reply[2] == 0x01));
    if (parsed->writeAcknowledged) return;
    Require(reply.size() >= 23 && std::ranges::equal(parsed->record, reply.subspan(5, 16)));
    const auto entry = dialogs::EntryOfRecord(parsed->record);
    const devlink::Frame write = dialogs::WriteSlaveEntry(reply[0], parsed->handle, entry);
    Require(std::equal(write.begin() + 7, write.begin() + 14, parsed->record.begin() + 2));
}

// Every byte of the record is a field: decoding and encoding again gives the same bytes.
void ZigbeeConfiguration(Bytes record) {
    const auto decoded = dialogs::DecodeZigbeeRecord(record);
    Require(decoded.has_value() == (record.size() >= dialogs::kZigbeeRecordSize));
    if (!decoded) return;
    const auto encoded = dialogs::EncodeZigbeeRecord(*decoded);
    Require(std::ranges::equal(encoded, record.first(dialogs::kZigbeeRecordSize)));
}

void ClockWeekday(Bytes reply) {
    if (reply.size() < 10) return;
    const int index = module::WeekdayListIndex(reply[9]);
    Require(index >= 0 && index <= 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const std::uint8_t choice = in.Byte();
    const Bytes request = in.Bytes(in.Byte() % 16);
    const auto deviceVersion = static_cast<std::uint16_t>(in.Word());
    const Bytes reply = in.Bytes(devlink::kBlockSize);
    switch (choice % 9) {
        case 0:
            CheckedReply(reply, request);
            break;
        case 1:
            EarlyBlockEnd(reply, request);
            break;
        case 2:
            HardwareVersionAnswer(reply);
            BootLoaderAnswer(reply);
            break;
        case 3:
            Description(reply);
            break;
        case 4:
            ParameterAnswers(reply);
            break;
        case 5:
            IoPollAnswer(reply, deviceVersion);
            break;
        case 6:
            SlaveEntryAnswer(reply);
            break;
        case 7:
            ZigbeeConfiguration(reply);
            break;
        default:
            ClockWeekday(reply);
            break;
    }
    return 0;
}
