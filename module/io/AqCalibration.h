#pragma once
// The analogue outputs' calibration points: driving an output to its zero or full-scale point
// and writing a point's value (0x02). The write-all sequence of the parameter block writes its
// points through WriteCalibrationPoint, whose answers then drive that sequence on.

#include <cstdint>

#include "app/MainContext.h"

namespace module {

// Buttons 1089 to 1092: drives `channel` (0 AQ0, 1 AQ1) to `point` (0 zero, 1 full scale).
// Needs a module and the "设置Set端" box ticked.
void DriveAqPoint(app::MainContext& context, int channel, std::uint8_t point);

// Buttons 1063, 1064, 1068 and 1069: writes the zero (devlink::kAqZeroValue) or full-scale
// (devlink::kAqFullValue) point of `channel` from its field (1057, 1058, 1066 or 1067), in
// the channel's mode: AQ0's as selected in 1115, AQ1's as last read or written. mV are sent
// rounded, mA times 250; a switched output takes no points. Needs a module and the
// "设置Set端" box ticked; its refusals stay silent while the write-all sequence writes points.
// True when the write was queued.
bool WriteCalibrationPoint(app::MainContext& context, int channel, std::uint8_t item);

}  // namespace module
