#include "dialogs/zigbee/ZigbeeSettings.h"

#include <algorithm>
#include <cstddef>

namespace dialogs {
namespace {

constexpr unsigned kByteMax = 0xFF;
constexpr unsigned kDeviceNumberMax = 0xFFFF;
constexpr unsigned kShortestInterval = 50;

constexpr const char* kByteRange = "请输入一个介于 0 和 255 之间的整数。";
constexpr const char* kDeviceNumberRange = "请输入一个介于 0 和 65535 之间的整数。";

bool AllZero(const std::array<unsigned, 8>& bytes) {
    return std::ranges::all_of(bytes, [](unsigned b) { return b == 0; });
}

bool AnyOver(const std::array<unsigned, 8>& bytes) {
    return std::ranges::any_of(bytes, [](unsigned b) { return b > kByteMax; });
}

template <std::size_t N>
std::array<std::uint8_t, N> Narrowed(const std::array<unsigned, N>& values) {
    std::array<std::uint8_t, N> bytes{};
    std::ranges::transform(values, bytes.begin(),
                           [](unsigned v) { return static_cast<std::uint8_t>(v); });
    return bytes;
}

template <std::size_t N>
std::array<unsigned, N> Widened(const std::array<std::uint8_t, N>& bytes) {
    std::array<unsigned, N> values{};
    std::ranges::copy(bytes, values.begin());
    return values;
}

std::uint16_t Low16(unsigned value) {
    return static_cast<std::uint16_t>(value & 0xFFFFU);
}

}  // namespace

bool HasChainAddress(int networkType) {
    return networkType >= 1 && networkType <= 4;
}

std::optional<std::string> RangeRefusal(const ZigbeeSettings& s) {
    if (AnyOver(s.mac) || AnyOver(s.extendedPanId)) return kByteRange;
    if (s.deviceNumber > kDeviceNumberMax) return kDeviceNumberRange;
    if (s.chainAddress > kByteMax) return kByteRange;
    return std::nullopt;
}

std::optional<std::string> DownloadRefusal(const ZigbeeSettings& s) {
    if (AllZero(s.mac)) return "MAC地址不能全为0";
    if (AllZero(s.extendedPanId)) return "ExpandID不能全为0";
    if (s.enabled != 0 && std::ranges::none_of(s.channels, [](int on) { return on != 0; })) {
        return "通道使能,请至少选择一个通道";
    }
    if (s.readInterval < kShortestInterval) return "高级参数中“读间隔时间”不能小于50";
    if (s.writeInterval < kShortestInterval) return "高级参数中“写间隔时间”不能小于50";
    if (s.maxWaitCount == 0) return "高级参数中“最大等待次数”不能为0";
    if (s.selfCheckTime == 0) return "高级参数中“在线自检时间”不能为0";
    return std::nullopt;
}

ZigbeeRecord ToRecord(const ZigbeeSettings& s) {
    ZigbeeRecord record;
    record.role = static_cast<std::uint8_t>(s.role);
    record.networkType = static_cast<std::uint8_t>(s.networkType);
    record.deviceNumber = Low16(s.deviceNumber);
    record.channelMask = ChannelMask(s.channels);
    record.mac = Narrowed(s.mac);
    record.extendedPanId = Narrowed(s.extendedPanId);
    record.enabled = s.enabled != 0 ? 1 : 0;
    record.chainAddress = static_cast<std::uint8_t>(s.chainAddress);
    record.readInterval = Low16(s.readInterval);
    record.writeInterval = Low16(s.writeInterval);
    record.maxWaitCount = Low16(s.maxWaitCount);
    record.selfCheckTime = Low16(s.selfCheckTime);
    return record;
}

void ApplyRecord(const ZigbeeRecord& record, ZigbeeSettings& s) {
    s.role = record.role;
    s.networkType = record.networkType;
    s.deviceNumber = record.deviceNumber;
    for (std::size_t n = 0; n < s.channels.size(); ++n) {
        s.channels[n] = ChannelEnabled(record.channelMask, n) ? 1 : 0;
    }
    s.mac = Widened(record.mac);
    s.extendedPanId = Widened(record.extendedPanId);
    s.enabled = record.enabled != 0 ? 1 : 0;
    s.chainAddress = record.chainAddress;
    s.readInterval = record.readInterval;
    s.writeInterval = record.writeInterval;
    s.maxWaitCount = record.maxWaitCount;
    s.selfCheckTime = record.selfCheckTime;
}

}  // namespace dialogs
