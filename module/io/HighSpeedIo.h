#pragma once
// The high-speed inputs and outputs: starting and stopping them (0xA0) and setting the
// outputs' values (0xA1).

#include "app/MainContext.h"

namespace module {

// One of the check boxes 1337, 1336, 1326, 1335 (DI20 to DI23), 1328, 1329 (Q0.0, Q0.1) was
// clicked: its caption names what a click does next ("停止..." while ticked, "启动..."
// otherwise), then every box's state goes to the module (tag 10026). Firmware 0x2511 and
// 0x1101 take the form without DI21 and DI20.
void StartOrStopHighSpeed(app::MainContext& context, int checkBoxId);

// Button 1334: sends the Q0.0 and Q0.1 values of 1332 and 1333 as last transferred into the
// fields (low 16 bits each, tag 10027).
void WriteHighSpeedValues(app::MainContext& context);

}  // namespace module
