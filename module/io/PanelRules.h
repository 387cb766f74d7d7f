#pragma once
// What the I/O panel's operations share: their refusal messages, the write-all steps during
// which some of them stay silent, and the scale of analogue values in current mode.

#include "app/MainContext.h"

namespace module {

inline constexpr const char* kNoDevice = "没有设备！";
inline constexpr const char* kAqNotAllowed = "该模式下不允许配置AQ！";
inline constexpr const char* kSwitchedChannel = "该通道为DQ模式,不允许配置该参数!";

// Raw value of an analogue output in current mode per mA.
inline constexpr double kCountsPerMilliamp = 250.0;

// True while the write-all sequence writes the calibration points of one mode (pending
// operations 30005 and 30006): the operations it drives report no refusals then.
bool WritingCalibrationSets(const app::LinkState& link);

// Shows `text` in a message box unless `silent`.
void Refuse(app::MainContext& context, const char* text, bool silent = false);

}  // namespace module
