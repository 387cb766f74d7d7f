#pragma once
// The ZigBee dialog's members as its controls hold them, the checks a download makes, and
// the conversions to and from the module's record.

#include <array>
#include <optional>
#include <string>

#include "dialogs/zigbee/ZigbeeProtocol.h"

namespace dialogs {

struct ZigbeeSettings {
    std::array<unsigned, 8> mac{};
    std::array<unsigned, 8> extendedPanId{};
    int role = 0;         // radio index: coordinator, router, end device, no ZigBee device
    int networkType = 0;  // list index: star, chain 1 to 4, mesh
    unsigned deviceNumber = 0;
    int enabled = 1;
    std::array<int, kZigbeeChannelCount> channels{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1};
    unsigned chainAddress = 0;
    unsigned readInterval = 0;
    unsigned writeInterval = 0;
    unsigned maxWaitCount = 0;
    unsigned selfCheckTime = 0;
};

// The chain types (链1型 to 链4型) have a chain address.
bool HasChainAddress(int networkType);

// The framework's text for a byte edit or the device number holding more than its field
// takes, for the first such field in the order of the controls; nothing when all fit.
std::optional<std::string> RangeRefusal(const ZigbeeSettings& settings);

// The message of the first check a download fails, in the order they are made; nothing when
// the settings may be written.
std::optional<std::string> DownloadRefusal(const ZigbeeSettings& settings);

// The record written by a download: the timing values as their low 16 bits. Fields must
// have passed RangeRefusal.
ZigbeeRecord ToRecord(const ZigbeeSettings& settings);
// Every member from a record read from the module.
void ApplyRecord(const ZigbeeRecord& record, ZigbeeSettings& settings);

}  // namespace dialogs
