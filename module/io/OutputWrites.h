#pragma once
// Writing the module's outputs: switching a digital output and setting an analogue output's
// value. Both send the whole output side of the I/O copy (0x10 at 0x2714, tag 10005).

#include "app/MainContext.h"

namespace module {

// Queues the output words of the I/O copy to the selected module, which must exist.
void QueueOutputImage(app::MainContext& context);

// Buttons 1038 to 1056: inverts the output as the last poll reported it (Q00 to Q15, then
// AQ0 and AQ1 as outputs and Q18) and writes the outputs; "没有设备！" without a module.
void ToggleOutput(app::MainContext& context, int buttonId);

// Buttons 1071 and 1072: sets analogue output `channel` (0 or 1) from 1113 or 1114, a number
// of mV (or the raw value of a switched output) or of mA in current mode, and writes the
// outputs.
void SetOutputValue(app::MainContext& context, int channel);

}  // namespace module
