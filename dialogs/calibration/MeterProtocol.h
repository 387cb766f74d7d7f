#pragma once
// The measuring device's packets: the two requests the calibration dialog sends and the reply
// they get. Multi-byte fields are little-endian. Pure functions: no I/O.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace calibration {

inline constexpr std::uint16_t kMeterPort = 11000;
inline constexpr std::uint16_t kReadInputsCommand = 110;
inline constexpr std::uint16_t kSwitchModeCommand = 10003;

// Measuring mode of SwitchMeasuringMode.
inline constexpr std::uint8_t kMeasureVoltage = 0;
inline constexpr std::uint8_t kMeasureCurrent = 1;

using ReadInputsPacket = std::array<std::uint8_t, 16>;
using SwitchModePacket = std::array<std::uint8_t, 19>;

// 0x0C, 0, 0, 0, length 16, `sequence`, 0, command 110, 0 x4.
ReadInputsPacket BuildReadInputs(std::uint16_t sequence);
// 0x0D, 0, 0, 0, length 19, `sequence`, 0, command 10003, 0x0E, 0 x5, `mode`.
SwitchModePacket BuildSwitchMeasuringMode(std::uint16_t sequence, std::uint8_t mode);

// A reply whose first byte is 'L' or 'M': the command it answers and the raw readings of
// input 0 (AQ0) and input 1 (AQ1). Nothing for any other first byte, or a datagram shorter
// than the 16 bytes the reply has.
struct MeterReply {
    std::uint16_t command = 0;
    std::array<std::int16_t, 2> raw{};
};
std::optional<MeterReply> ParseMeterReply(std::span<const std::uint8_t> datagram);

// A raw reading in milliamperes or volts (raw * 2 / 1000) with three decimals, independent of
// the process locale: -5 is "-0.010".
std::string ReadingText(std::int16_t raw);

}  // namespace calibration
