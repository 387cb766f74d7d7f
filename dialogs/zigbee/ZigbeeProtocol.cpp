#include "dialogs/zigbee/ZigbeeProtocol.h"

#include <algorithm>

namespace dialogs {
namespace {

// Offsets inside the record (bytes 2 to 35 of the frame).
constexpr std::size_t kRoleAt = 0;
constexpr std::size_t kNetworkTypeAt = 1;
constexpr std::size_t kDeviceNumberAt = 2;
constexpr std::size_t kChannelMaskAt = 4;
constexpr std::size_t kMacAt = 8;
constexpr std::size_t kExtendedPanIdAt = 16;
constexpr std::size_t kEnabledAt = 24;
constexpr std::size_t kChainAddressAt = 25;
constexpr std::size_t kReadIntervalAt = 26;
constexpr std::size_t kWriteIntervalAt = 28;
constexpr std::size_t kMaxWaitCountAt = 30;
constexpr std::size_t kSelfCheckTimeAt = 32;

void Put16(ZigbeeRecordBytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFFU);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(ZigbeeRecordBytes& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFFU));
    Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Get32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Get16(bytes, at)) |
           static_cast<std::uint32_t>(Get16(bytes, at + 2)) << 16;
}

}  // namespace

ZigbeeRecordBytes EncodeZigbeeRecord(const ZigbeeRecord& record) {
    ZigbeeRecordBytes bytes{};
    bytes[kRoleAt] = record.role;
    bytes[kNetworkTypeAt] = record.networkType;
    Put16(bytes, kDeviceNumberAt, record.deviceNumber);
    Put32(bytes, kChannelMaskAt, record.channelMask);
    std::ranges::copy(record.mac, bytes.begin() + kMacAt);
    std::ranges::copy(record.extendedPanId, bytes.begin() + kExtendedPanIdAt);
    bytes[kEnabledAt] = record.enabled;
    bytes[kChainAddressAt] = record.chainAddress;
    Put16(bytes, kReadIntervalAt, record.readInterval);
    Put16(bytes, kWriteIntervalAt, record.writeInterval);
    Put16(bytes, kMaxWaitCountAt, record.maxWaitCount);
    Put16(bytes, kSelfCheckTimeAt, record.selfCheckTime);
    return bytes;
}

std::optional<ZigbeeRecord> DecodeZigbeeRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kZigbeeRecordSize) return std::nullopt;
    ZigbeeRecord record;
    record.role = bytes[kRoleAt];
    record.networkType = bytes[kNetworkTypeAt];
    record.deviceNumber = Get16(bytes, kDeviceNumberAt);
    record.channelMask = Get32(bytes, kChannelMaskAt);
    std::copy_n(bytes.begin() + kMacAt, record.mac.size(), record.mac.begin());
    std::copy_n(bytes.begin() + kExtendedPanIdAt, record.extendedPanId.size(),
                record.extendedPanId.begin());
    record.enabled = bytes[kEnabledAt];
    record.chainAddress = bytes[kChainAddressAt];
    record.readInterval = Get16(bytes, kReadIntervalAt);
    record.writeInterval = Get16(bytes, kWriteIntervalAt);
    record.maxWaitCount = Get16(bytes, kMaxWaitCountAt);
    record.selfCheckTime = Get16(bytes, kSelfCheckTimeAt);
    return record;
}

std::uint32_t ChannelMask(const std::array<int, kZigbeeChannelCount>& enabled) {
    std::uint32_t mask = 0;
    for (std::size_t n = 0; n < enabled.size(); ++n) {
        if (enabled[n] != 0) mask |= 1U << (n + kFirstChannelBit);
    }
    return mask;
}

bool ChannelEnabled(std::uint32_t mask, std::size_t channel) {
    return (mask >> (channel + kFirstChannelBit) & 1U) != 0;
}

devlink::Frame ReadZigbeeConfig(std::uint8_t address) {
    return devlink::BuildFrame(address, devlink::fn::kZigbeeRead);
}

devlink::Frame WriteZigbeeConfig(std::uint8_t address, const ZigbeeRecord& record) {
    return devlink::BuildFrame(address, devlink::fn::kZigbeeWrite, EncodeZigbeeRecord(record));
}

devlink::Frame TestZigbee(std::uint8_t address) {
    return devlink::BuildFrame(address, devlink::fn::kZigbeeTest);
}

}  // namespace dialogs
