/*
 * Turns frames, replies and events into entries of a traffic record, each stamped with the line
 * set by SetLine and given a CRC verdict. Without a record nothing is kept.
 */
#include "app/LinkTraffic.h"

#include "link/Crc.h"
#include "link/FrameDecoding.h"
#include "link/Reply.h"

namespace app {
namespace {

// The reply handling's rule: the boot loader's answer and the hardware-version frame carry no
// checked CRC, and replies longer than 300 bytes are not checked.
devlink::CrcVerdict ReceivedVerdict(std::span<const std::uint8_t> block) {
    // The exemptions are tested before the CRC, so such a block is never marked Bad. The length
    // limit is inclusive: 300 bytes are still checked, 301 are not.
    if (devlink::IsBootLoaderAnswer(block) || devlink::IsHardwareVersionFrame(block) ||
        block.size() > devlink::kCrcCheckedLength) {
        return devlink::CrcVerdict::NotChecked;
    }
    return devlink::CrcValid(block) ? devlink::CrcVerdict::Good : devlink::CrcVerdict::Bad;
}

}  // namespace

// Port 3 at 9600 baud is kept as "COM3" and "9600". Call it again when the line changes, or later
// entries carry the old values.
void LinkTraffic::SetLine(int port, int baud) {
    port_ = "COM" + std::to_string(port);
    baud_ = std::to_string(baud);
}

void LinkTraffic::Sent(std::span<const std::uint8_t> frame, int tag) {
    // Leaving here also saves the CRC and description work.
    if (record_ == nullptr) return;
    // Sent frames have only the hardware-version exemption; unlike received blocks, a long one is
    // still checked.
    const devlink::CrcVerdict crc = devlink::IsHardwareVersionFrame(frame)
                                        ? devlink::CrcVerdict::NotChecked
                                    : devlink::CrcValid(frame) ? devlink::CrcVerdict::Good
                                                               : devlink::CrcVerdict::Bad;
    record_->Add({port_,
                  baud_,
                  devlink::TrafficDirection::Sent,
                  {frame.begin(), frame.end()},
                  crc,
                  tag,
                  devlink::DescribeFrame(frame, true)});
}

void LinkTraffic::Received(std::span<const std::uint8_t> block, int tag) {
    if (record_ == nullptr) return;
    record_->Add({port_,
                  baud_,
                  devlink::TrafficDirection::Received,
                  {block.begin(), block.end()},
                  ReceivedVerdict(block),
                  tag,
                  devlink::DescribeFrame(block, false)});
}

// An event has no bytes, so its verdict is NotChecked and its text stands in place of a frame
// description.
void LinkTraffic::Event(std::string text, int tag) {
    if (record_ == nullptr) return;
    record_->Add({port_,
                  baud_,
                  devlink::TrafficDirection::Event,
                  {},
                  devlink::CrcVerdict::NotChecked,
                  tag,
                  std::move(text)});
}

}  // namespace app
