#pragma once
// Reading the module's answer to the I/O poll: [address, 0x03, 24, 24 data bytes, CRC], the
// registers big-endian. Which of the trailing values the module fills depends on its firmware
// version.

#include <cstdint>
#include <optional>
#include <span>

#include "app/ModuleState.h"

namespace module {

struct HighSpeedCounts {
    std::uint16_t di20 = 0;
    std::uint16_t di21 = 0;
    std::uint16_t di22 = 0;
    std::uint16_t di23 = 0;
};

struct IoAnswer {
    app::CModuleIO image;
    std::uint8_t hardwareAddress = 0;
    std::optional<HighSpeedCounts> counts;      // only from firmware that reports them
    std::optional<std::uint8_t> batteryTenths;  // battery voltage in 0.1 V, likewise
};

// Firmware versions above 0x2510, or from 0x1101 to 0x1FFF, report the high-speed counters.
bool ReportsHighSpeedCounts(std::uint16_t deviceVersion);
// Firmware versions above 0x3237, or from 0x1000 to 0x2000, report the battery voltage.
bool ReportsBattery(std::uint16_t deviceVersion);

// The values of a whole poll answer (CRC included); nothing when the reply ends before the
// last byte read, reply byte 24, and its two CRC bytes.
std::optional<IoAnswer> ReadIoAnswer(std::span<const std::uint8_t> reply,
                                     std::uint16_t deviceVersion);

}  // namespace module
