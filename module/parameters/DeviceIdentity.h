#pragma once
// The module's identity texts: the device number made from the block and taken apart again,
// the internal version, and the device version's check against the accepted range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppSettings.h"
#include "module/parameters/ModulePara.h"

namespace module {

// "91" (MXLW6100, `moduleKind` 1) or "90", the year, month and day with two digits each, and
// the last four characters of the serial number padded with "0" to at least four.
std::string DeviceNumberText(int moduleKind, const CModulePara& para);

// A device number of exactly 14 bytes: its last four become the serial number, bytes 3 to 6,
// 7 and 8, 9 and 10 (counting from 1) the production date "yyyy.mm.dd". Nothing otherwise.
struct DeviceNumberParts {
    std::string serialNumber;
    std::string productionDate;
};
std::optional<DeviceNumberParts> SplitDeviceNumber(std::string_view deviceNumber);

// "V" and the four halves of the version's two bytes, high first: 0x5006 gives "V5006".
std::string InternalVersionText(std::uint16_t version);

// The message for a device version outside the accepted range, or nothing. Versions above
// 8192 are compared with deviceup and devicedown, the others with the "simple" limits.
std::optional<std::string_view> VersionLimitMessage(std::uint16_t version,
                                                    const app::DeviceLimits& limits);

}  // namespace module
