#pragma once
// What the module's analogue outputs really put out, as a meter on the terminals would read
// it. A real unit's output stage is off by a small gain and offset of its own; the firmware
// corrects for it through the calibration points stored per mode: the measured output at the
// converter's zero and full point. A count is turned into a converter setting by placing it
// between those two measured values, so a unit whose points were measured correctly puts out
// what it is told, and an uncalibrated one (factory points equal to the design values) is off by
// its own error.

#include <array>
#include <cstdint>

namespace sim {

struct ModuleState;

enum class Quantity { Current, Voltage };

// One output stage's error: real = gain * design + offset (milliamperes or volts).
struct StageError {
    double gain = 1.0;
    double offset = 0.0;
};

// The unit's errors per output (AQ0, AQ1) and kind of output. Fixed per unit; the defaults make
// an uncalibrated unit read plausibly wrong (20 mA on AQ0 reads about 20.3 mA).
struct UnitErrors {
    std::array<StageError, 2> current{{{1.0125, 0.05}, {0.99, -0.02}}};
    std::array<StageError, 2> voltage{{{1.008, 0.03}, {0.993, -0.04}}};
};

// What the output converter puts out, by design, at its calibration points.
inline constexpr double kDesignZeroMilliamps = 5.0;
inline constexpr double kDesignFullMilliamps = 15.5;
inline constexpr double kDesignZeroVolts = 6.0;
inline constexpr double kDesignFullVolts = 17.0;
// A switched output's levels by design.
inline constexpr double kSwitchedHighVolts = 20.0;
inline constexpr double kSwitchedLowVolts = -2.0;
// Counts per unit: current in 1/250 mA, voltage in millivolts (and calibration points alike).
inline constexpr double kCountsPerMilliamp = 250.0;
inline constexpr double kCountsPerVolt = 1000.0;

// The factory's calibration points: the design values, as counts.
inline constexpr std::uint16_t kFactoryZeroCurrent = 1250;
inline constexpr std::uint16_t kFactoryFullCurrent = 3875;
inline constexpr std::uint16_t kFactoryZeroVoltage = 6000;
inline constexpr std::uint16_t kFactoryFullVoltage = 17000;

// What output `channel` (0 AQ0, 1 AQ1) puts out now: a current (mA) when it is a current
// output, a voltage (V) when it is a voltage or a switched output. A driven calibration point
// puts out that point; otherwise the output follows its count in the I/O image, or its bit
// when switched.
struct AnalogueOutput {
    Quantity quantity = Quantity::Voltage;
    double value = 0.0;
};
AnalogueOutput OutputOf(const ModuleState& state, int channel);

}  // namespace sim
