#pragma once
// Everything a simulated module remembers and answers from: identity, versions, parameter
// block, I/O image and clock.

#include <cstdint>
#include <string>

#include "sim/IoImage.h"
#include "sim/ParameterBlock.h"

namespace sim {

enum class Model { RAZ6100, MXLW6100 };

// The module's real-time clock. It does not run: it keeps the time it was last given, so
// that answers are the same however long a test takes.
struct ClockState {
    std::uint16_t year = 2026;
    std::uint8_t month = 1;
    std::uint8_t day = 5;
    std::uint8_t hour = 8;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t weekday = 1;  // 1 Monday to 7 Sunday
};

struct ModuleState {
    Model model = Model::RAZ6100;
    std::uint8_t address = 1;
    bool bootLoader = false;                // running the boot loader: no user program
    std::uint8_t bootLoaderVersion = 0x21;  // high half major, low half minor
    std::uint16_t deviceVersion = 0x5006;   // shown by the tool as V5006
    std::string hardwareVersion = "6100HW2120250618";
    ParameterBlock parameters;
    IoImage io;
    ClockState clock;
};

}  // namespace sim
