/*
 * Fills the parameter block with its starting values and packs the wider fields into its bytes,
 * low byte first. The multi-byte accessors go through U8 and SetU8, which take answer-frame
 * positions and subtract the block's start.
 */
#include "sim/ParameterBlock.h"

#include "sim/AnalogueOutputs.h"

namespace sim {
namespace {

constexpr std::uint8_t kFormat9600N81 = 0x03;  // baud index 3, 1 stop bit, 8 data bits, no parity
constexpr std::uint8_t kModbusRtu = 0x01;
constexpr std::uint8_t kBothAqVoltage = 0x33;  // bits 0, 1 analogue; bits 4, 5 voltage

}  // namespace

// Fields not set here, such as the addresses, port 1 role and flash flags, stay 0; Module writes
// the addresses afterwards.
ParameterBlock::ParameterBlock() {
    SetSerialNumber(1234);
    SetProductionYear(2025);
    SetProductionMonth(6);
    SetProductionDay(18);
    SetProductionHour(10);
    SetProductionMinute(30);
    SetPort1Format(kFormat9600N81);
    SetPort1Protocol(kModbusRtu);
    SetPort2Format(kFormat9600N81);
    SetPort2Protocol(kModbusRtu);
    SetPort2Role(1);
    SetAqFlags(kBothAqVoltage);
    // Voltage points above the current-mode points: the parameter record tells a pair apart
    // by that order.
    SetAq0Zero(kFactoryZeroVoltage);
    SetAq0Full(kFactoryFullVoltage);
    SetAq1Zero(kFactoryZeroVoltage);
    SetAq1Full(kFactoryFullVoltage);
    SetPort1ErrorCount(3);
    SetPort1TimeInterval(100);
    SetPort1WaitTime(500);
    SetSelfRecoveryScanInterval(1000);
    SetPort1IntervalTime(4);
    SetPort2IntervalTime(4);
    SetDiDebounce(10);
    SetPort2ErrorCount(3);
    SetPort2TimeInterval(100);
    SetPort2WaitTime(500);
}

std::int32_t ParameterBlock::serialNumber() const {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Widened before the shift, as a top byte of 0x80 or more shifted by 24 would reach an
        // int's sign bit.
        v |= static_cast<std::uint32_t>(U8(3 + i)) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

void ParameterBlock::SetSerialNumber(std::int32_t v) {
    const auto bits = static_cast<std::uint32_t>(v);
    // 1234 is 0x04D2, so positions 3 to 6 receive D2 04 00 00.
    for (std::size_t i = 0; i < 4; ++i) {
        SetU8(3 + i, static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

std::uint16_t ParameterBlock::U16(std::size_t at) const {
    return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8);
}

void ParameterBlock::SetU16(std::size_t at, std::uint16_t v) {
    SetU8(at, static_cast<std::uint8_t>(v & 0xFFU));
    SetU8(at + 1, static_cast<std::uint8_t>(v >> 8));
}

}  // namespace sim
