#pragma once
// The module's ZigBee requests: the radio test (0x97), the configuration read (0x98) and
// write (0x99), and the 34-byte configuration record that the read answer and the write
// request carry after the function byte (multi-byte fields little-endian).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "link/Frames.h"

namespace dialogs {

constexpr std::size_t kZigbeeChannelCount = 16;
// Channel n is enabled when bit n + kFirstChannelBit of the channel mask is set.
constexpr unsigned kFirstChannelBit = 11;
constexpr std::size_t kZigbeeRecordSize = 34;

struct ZigbeeRecord {
    std::uint8_t role = 0;
    std::uint8_t networkType = 0;
    std::uint16_t deviceNumber = 0;
    std::uint32_t channelMask = 0;
    std::array<std::uint8_t, 8> mac{};
    std::array<std::uint8_t, 8> extendedPanId{};
    std::uint8_t enabled = 0;
    std::uint8_t chainAddress = 0;
    std::uint16_t readInterval = 0;
    std::uint16_t writeInterval = 0;
    std::uint16_t maxWaitCount = 0;
    std::uint16_t selfCheckTime = 0;
};

using ZigbeeRecordBytes = std::array<std::uint8_t, kZigbeeRecordSize>;

ZigbeeRecordBytes EncodeZigbeeRecord(const ZigbeeRecord& record);
// The record at the start of `bytes`; nothing when fewer than 34 bytes are given.
std::optional<ZigbeeRecord> DecodeZigbeeRecord(std::span<const std::uint8_t> bytes);

// The mask of the enabled channels (non-zero entries), bits 11 to 26.
std::uint32_t ChannelMask(const std::array<int, kZigbeeChannelCount>& enabled);
bool ChannelEnabled(std::uint32_t mask, std::size_t channel);

// [address, 0x98, CRC]: 4 bytes.
devlink::Frame ReadZigbeeConfig(std::uint8_t address);
// [address, 0x99, record, CRC]: 38 bytes.
devlink::Frame WriteZigbeeConfig(std::uint8_t address, const ZigbeeRecord& record);
// [address, 0x97, CRC]: 4 bytes.
devlink::Frame TestZigbee(std::uint8_t address);

}  // namespace dialogs
