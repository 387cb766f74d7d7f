#pragma once
// Template 131 "从设备配置": one row of controls per slave entry, then the status text and
// the buttons for all entries.

#include <cstddef>

#include "kit/Template.h"

namespace dialogs {

namespace slave_id {
// The controls of entry h sit at EntryBase(h) plus these offsets.
constexpr int kAddressEdit = 0;
constexpr int kPeriodEdit = 1;
constexpr int kCommandEdit = 2;
constexpr int kTypeList = 3;
constexpr int kProtocolList = 4;

// Entry 0 at 1087; entries 1-7 from 1095 and entries 8-15 from 1170, five ids apart.
constexpr int EntryBase(std::size_t handle) {
    const int h = static_cast<int>(handle);
    if (h == 0) return 1087;
    if (h <= 7) return 1095 + 5 * (h - 1);
    return 1170 + 5 * (h - 8);
}
// "写入" of entry h.
constexpr int WriteButton(std::size_t handle) {
    return 1148 + static_cast<int>(handle);
}

constexpr int kReadAll = 1093;
constexpr int kRestoreDefaults = 1094;
constexpr int kStatus = 1130;
constexpr int kClose = 1131;
}  // namespace slave_id

kit::DialogTemplate SlaveConfigTemplate();

}  // namespace dialogs
