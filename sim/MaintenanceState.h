#pragma once
// What the module's maintenance commands change: the factory and backup copies of the system
// parameters, the other parameter groups, the restore settings and the run and LED states.

#include <cstdint>

#include "sim/ParameterBlock.h"
#include "sim/ParameterGroups.h"

namespace sim {

// The guard value of the long restore request agreed with the tool; the firmware refuses the
// request with any other bytes 2 and 3 (high byte first).
constexpr std::uint16_t kAgreedRestoreGuard = 0xA55A;

struct MaintenanceState {
    ParameterBlock factoryParameters;  // what restoring the defaults brings back
    ParameterBlock savedParameters;    // written by 0x95, read back by the short 0x96
    GroupBlocks groups;                // every group but the system parameters
    std::uint16_t restoreGuard = kAgreedRestoreGuard;
    // Time a restore of the defaults takes before the module answers, on top of its reply delay.
    unsigned restoreDefaultsMs = 1000;
    bool runEnabled = true;         // cleared with the current instructions by 0x82
    bool ledBoardDetection = true;  // automatic LED-board detection (0x83)
    bool runLedTest = false;        // Run LED under test (0x7C)
};

}  // namespace sim
