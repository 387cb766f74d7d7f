#pragma once
// Everything a simulated module remembers and answers from: identity, versions, parameter
// block, I/O image and clock.

#include <array>
#include <cstdint>
#include <string>

#include "sim/AnalogueOutputs.h"
#include "sim/DownloadState.h"
#include "sim/IoImage.h"
#include "sim/MaintenanceState.h"
#include "sim/ParameterBlock.h"
#include "sim/RamTestState.h"
#include "sim/ZigbeeState.h"

namespace sim {

enum class Model { RAZ6100, MXLW6100 };

// A reading of the module's real-time clock (the clock runs with the module's time source:
// see ModuleClock.h).
struct ClockState {
    std::uint16_t year = 2026;
    std::uint8_t month = 1;
    std::uint8_t day = 5;
    std::uint8_t hour = 8;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t weekday = 1;  // 1 Monday to 7 Sunday
};

// Calibration points of one analogue output in one analogue mode.
struct AqPoints {
    std::uint16_t zero = 0;
    std::uint16_t full = 0;
};

struct ModuleState {
    Model model = Model::RAZ6100;
    std::uint8_t address = 1;
    bool bootLoader = false;                // running the boot loader: no user program
    std::uint8_t bootLoaderVersion = 0x21;  // high half major, low half minor
    std::uint16_t deviceVersion = 0x5006;   // shown by the tool as V5006
    std::string hardwareVersion = "6100HW2120250618";
    std::string deviceNumber = "0090202506181234";  // written with the hardware version (0x91)
    // Per analogue output, the calibration points of the analogue mode it is not in (the
    // parameter block carries those of its present mode): the factory's current points.
    std::array<AqPoints, 2> otherModeAqPoints{
        {{kFactoryZeroCurrent, kFactoryFullCurrent}, {kFactoryZeroCurrent, kFactoryFullCurrent}}};
    ParameterBlock parameters;
    IoImage io;
    ClockState clock;               // the clock's reading at clockSetAtMs
    std::int64_t clockSetAtMs = 0;  // time source when the clock was last set
    std::int64_t nowMs = 0;         // time source when the request being answered arrived
    unsigned answerDelayMs = 0;     // time the answer being built takes; set by its handler
    MaintenanceState maintenance;
    DownloadState download;  // the boot loader's program download (0x84 to 0x86)
    RamTest ramTest;         // the RAM test (0x80); the slave entries are a parameter group
    ZigbeeTest zigbeeTest;   // the radio test (0x97); the record is a parameter group
    UnitErrors unitErrors;   // the analogue output stages' own errors
};

}  // namespace sim
