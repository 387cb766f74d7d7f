#pragma once
// Showing the answer to the I/O poll: the LEDs, the analogue outputs' actual values, the
// hardware address, the high-speed counters and the battery voltage.

#include "app/MainContext.h"

namespace module {

// Serves the 0x03 answer to the I/O poll in the receive buffer. Does nothing when the fields
// cannot be transferred or the reply is too short; the next poll brings the image again.
void ShowIoAnswer(app::MainContext& context);

}  // namespace module
