/*
 * Builds the 14-character device number from the parameter block, takes such a number apart again,
 * and turns a version word into its display text or a range message. The functions keep no state;
 * the shared length constants tie building and splitting together.
 */
#include "module/parameters/DeviceIdentity.h"

namespace module {
namespace {

constexpr int kSimpleVersionLimit = 8192;
constexpr std::size_t kDeviceNumberLength = 14;
constexpr std::size_t kSerialDigits = 4;

std::string TwoDigits(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return digits;
}

}  // namespace

std::string DeviceNumberText(int moduleKind, const CModulePara& para) {
    std::string serial = std::to_string(para.serialNumber);
    // Padding only lengthens short serials, and the substr below cuts long ones: 7 gives "0007"
    // and 123456 gives "3456".
    if (serial.size() < kSerialDigits) serial.insert(0, kSerialDigits - serial.size(), '0');
    // A four-digit year with month and day below 100 gives the 14 characters SplitDeviceNumber
    // asks for: 2 + 4 + 2 + 2 + 4.
    return (moduleKind == 1 ? "91" : "90") + std::to_string(para.productionYear) +
           TwoDigits(para.productionMonth) + TwoDigits(para.productionDay) +
           serial.substr(serial.size() - kSerialDigits);
}

std::optional<DeviceNumberParts> SplitDeviceNumber(std::string_view number) {
    if (number.size() != kDeviceNumberLength) return std::nullopt;
    DeviceNumberParts parts;
    parts.serialNumber = std::string(number.substr(kDeviceNumberLength - kSerialDigits));
    parts.productionDate = std::string(number.substr(2, 4)) + "." +
                           std::string(number.substr(6, 2)) + "." +
                           std::string(number.substr(8, 2));
    return parts;
}

std::string InternalVersionText(std::uint16_t version) {
    std::string text = "V";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += std::to_string((version >> shift) & 0x0F);
    }
    return text;
}

std::optional<std::string_view> VersionLimitMessage(std::uint16_t version,
                                                    const app::DeviceLimits& limits) {
    // 8192 itself still takes the simple limits. Both limits are inclusive: a version equal to
    // either one passes.
    const bool simple = version <= kSimpleVersionLimit;
    const int up = simple ? limits.devicesimpleup : limits.deviceup;
    const int down = simple ? limits.devicesimpledown : limits.devicedown;
    if (version > up) return "设备版本太新，请升级调试软件或配置文件";
    if (version < down) return "设备版本太低，请检查是否需要升级下位机";
    return std::nullopt;
}

}  // namespace module
