#pragma once
// Low latency for USB serial adapters. The common ones (FTDI and its clones) hold received
// bytes for their latency timer, 16 ms by default, before handing fewer than a full USB packet
// to the PC: every short answer of a module comes that much later. Linux lets an ordinary user
// ask the driver for low latency, which the FTDI driver turns into a 1 ms timer.

#include <string>

namespace platform::posix {

// Asks the driver of the open serial device `descriptor` (named `device`) for low latency, and
// carries on where the driver refuses or has no such setting (a pseudo-terminal, a UART
// driver without it); the first refusal in a process is logged at debug level. The setting
// belongs to the port and stays after it closes.
void AskForLowLatency(int descriptor, const std::string& device);

}  // namespace platform::posix
