/*
 * Translates between the codes a slave entry carries and positions in the dialog's drop-down
 * lists. The functions work on positions alone and never look at the name tables, so the order of
 * a table and the index constants have to change together.
 */
#include "dialogs/slave/SlaveEntry.h"

namespace dialogs {
namespace {

constexpr int kLastNumberedType = 15;  // types 1-15 sit at indices 0-14
constexpr int kOtherDeviceIndex = 15;
constexpr int kUnconfiguredIndex = 16;
constexpr std::uint16_t kOtherDeviceCode = 254;
constexpr std::uint16_t kUnconfiguredCode = 255;

}  // namespace

const std::array<const char*, kDeviceTypeCount> kDeviceTypeNames{
    "SPJ5600", "MXL7200", "GLY5600", "MXL9300",  "WFD7200",   "VOD6100",
    "RAZ6100", "KVR4800", "KVR2900", "KVR6500",  "KVR6400",   "KVR8100",
    "QBN8100", "MXL6500", "HZT7200", "其它设备", "未配置设备"};

const std::array<const char*, 3> kProtocolNames{"Modbus RTU", "Modbus ACSII", "数据错误"};

std::uint16_t DeviceTypeCode(int index) {
    if (index >= 0 && index < kLastNumberedType) return static_cast<std::uint16_t>(index + 1);
    if (index == kOtherDeviceIndex) return kOtherDeviceCode;
    return kUnconfiguredCode;
}

// Not a full inverse of DeviceTypeCode: code 300 gives index 16, and that index gives 255.
int DeviceTypeIndex(std::uint16_t code) {
    if (code >= 1 && code <= kLastNumberedType) return code - 1;
    if (code == kOtherDeviceCode) return kOtherDeviceIndex;
    return kUnconfiguredIndex;
}

int ProtocolIndex(std::uint8_t code) {
    if (code == 1) return 0;
    if (code == 2) return 1;
    return 2;
}

}  // namespace dialogs
