#pragma once
// The main window's copies of what the module reports about itself, shared by its features:
// the analogue-output modes, the device version, the stored calibration points of both
// analogue modes and the I/O image of the last poll.

#include <array>
#include <cstdint>
#include <string>

namespace app {

// Mode of one analogue output, in the order of the mode lists 1115 and 1117.
enum class AqMode { Voltage = 0, Current = 1, Switched = 2 };

// aqFlags: bit 0 (AQ0) or 1 (AQ1) set when the channel is analogue, clear when it is a
// switched output; bit 4 (AQ0) or 5 (AQ1) set for voltage, clear for current. Bits 2, 3, 6
// and 7 are the module's own and are kept as read.
constexpr AqMode AqModeOf(std::uint8_t aqFlags, int channel) {
    const unsigned flags = aqFlags;
    const bool analogue = ((flags >> channel) & 1U) != 0;
    const bool voltage = ((flags >> (channel + 4)) & 1U) != 0;
    if (!analogue) return AqMode::Switched;
    return voltage ? AqMode::Voltage : AqMode::Current;
}

// `aqFlags` with `channel` (0 or 1) set to `mode`, the other bits unchanged.
constexpr std::uint8_t WithAqMode(std::uint8_t aqFlags, int channel, AqMode mode) {
    const auto analogueBit = static_cast<unsigned>(1U << channel);
    const auto voltageBit = static_cast<unsigned>(1U << (channel + 4));
    unsigned flags = aqFlags & ~(analogueBit | voltageBit);
    if (mode != AqMode::Switched) flags |= analogueBit;
    if (mode == AqMode::Voltage) flags |= voltageBit;
    return static_cast<std::uint8_t>(flags);
}

// The four calibration points of one analogue mode, as texts.
struct AqCalibrationSet {
    std::string aq0Zero;
    std::string aq0Full;
    std::string aq1Zero;
    std::string aq1Full;
};

// The module's I/O image as the last poll answer reported it, changed by the output writes.
struct CModuleIO {
    std::uint16_t inputs0 = 0;   // bits 0-15: I00 to I15
    std::uint16_t inputs1 = 0;   // bits 0-7: I16 to I23
    std::uint16_t outputs0 = 0;  // bits 0-15: Q00 to Q15
    std::uint16_t outputs1 = 0;  // bit 0 AQ0 as output, bit 1 AQ1 as output, bits 2-4 Q18 to Q20
    std::uint16_t aq0Value = 0;  // raw analogue values (mV, or mA times 250)
    std::uint16_t aq1Value = 0;
};

struct ModuleState {
    std::uint8_t aqFlags = 0;         // analogue-output modes, as last read or written
    std::uint16_t deviceVersion = 0;  // register 0x048C; 0 until read
    AqCalibrationSet currentCalibrationSet;
    AqCalibrationSet voltageCalibrationSet;
    // Which of the eight stored points a text (order, final tuning, parameter file) supplied
    // since the module was selected; the order download writes only those. Voltage points
    // first, then current points, each AQ0 zero, AQ0 full scale, AQ1 zero, AQ1 full scale.
    std::array<bool, 8> suppliedAqPoints{};
    std::uint8_t savedAqModes = 0;  // mode list indices: AQ0 in the high half, AQ1 in the low
    CModuleIO io;
};

}  // namespace app
