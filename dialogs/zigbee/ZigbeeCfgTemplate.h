#pragma once
// Template 134 of the ZigBee configuration dialog, its control ids and its two heights.

#include "kit/Template.h"

namespace dialogs {

namespace zigbee_id {
constexpr int kNetworkType = 1280;
constexpr int kDeviceNumber = 1281;
constexpr int kFirstMac = 1282;            // 1282 to 1289, byte 0 first
constexpr int kFirstExtendedPanId = 1290;  // 1290 to 1297
constexpr int kFirstChannel = 1298;        // channel n at 1298 + n
constexpr int kFirstRole = 1314;           // radios 1314 to 1317 by role index
constexpr int kChainAddress = 1318;
constexpr int kChainAddressLabel = 1357;
constexpr int kReadInterval = 1319;
constexpr int kWriteInterval = 1320;
constexpr int kMaxWaitCount = 1321;
constexpr int kSelfCheckTime = 1322;
constexpr int kEnabled = 1324;
constexpr int kTestProgress = 1149;
constexpr int kUpload = 4;
constexpr int kDownload = 3;
constexpr int kTest = 5;
constexpr int kClose = 2;
constexpr int kAdvanced = 6;
// The frame and labels of the advanced area, hidden with it.
constexpr int kAdvancedGroup = 1401;
constexpr int kFirstAdvancedLabel = 1402;  // 1402 to 1405
}  // namespace zigbee_id

constexpr int kRoleCount = 4;

// The window is 441 pixels high with the advanced area hidden and 515 with it shown; in the
// dialog units of the template's font (宋体 9 pt: 12-pixel characters, 1.5 pixels a unit).
constexpr int kCollapsedHeight = 294;
constexpr int kExpandedHeight = 343;

// The controls of the advanced area: the timing edits, their labels and their frame.
constexpr int kAdvancedControls[] = {
    zigbee_id::kAdvancedGroup,          zigbee_id::kFirstAdvancedLabel,
    zigbee_id::kFirstAdvancedLabel + 1, zigbee_id::kFirstAdvancedLabel + 2,
    zigbee_id::kFirstAdvancedLabel + 3, zigbee_id::kReadInterval,
    zigbee_id::kWriteInterval,          zigbee_id::kMaxWaitCount,
    zigbee_id::kSelfCheckTime};

// The whole window, advanced area included (kExpandedHeight high).
kit::DialogTemplate ZigbeeCfgTemplate();

}  // namespace dialogs
