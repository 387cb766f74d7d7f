#pragma once
// The module's system-parameter block as the 0x7F read answers it: 53 bytes that follow the
// address and function byte. The bytes are the state; the typed accessors read and write
// them in place (16- and 32-bit fields little-endian), so raw bytes set by a test and
// fields set one by one never disagree. Offsets below are positions in the answer frame.

#include <array>
#include <cstddef>
#include <cstdint>

namespace sim {

class ParameterBlock {
  public:
    static constexpr std::size_t kSize = 53;  // answer bytes 2 to 54
    using Bytes = std::array<std::uint8_t, kSize>;

    // A plausible factory state: 9600 8N1 Modbus RTU on both ports, both AQ in voltage mode
    // with zero points of 20 mV and full-scale points of 10000 mV.
    ParameterBlock();

    const Bytes& raw() const { return raw_; }
    void SetRaw(const Bytes& bytes) { raw_ = bytes; }

    std::uint8_t softAddress() const { return U8(2); }
    void SetSoftAddress(std::uint8_t v) { SetU8(2, v); }
    std::int32_t serialNumber() const;
    void SetSerialNumber(std::int32_t v);
    std::uint16_t productionYear() const { return U16(7); }
    void SetProductionYear(std::uint16_t v) { SetU16(7, v); }
    std::uint8_t productionMonth() const { return U8(9); }
    void SetProductionMonth(std::uint8_t v) { SetU8(9, v); }
    std::uint8_t productionDay() const { return U8(10); }
    void SetProductionDay(std::uint8_t v) { SetU8(10, v); }
    std::uint8_t productionHour() const { return U8(11); }
    void SetProductionHour(std::uint8_t v) { SetU8(11, v); }
    std::uint8_t productionMinute() const { return U8(12); }
    void SetProductionMinute(std::uint8_t v) { SetU8(12, v); }
    std::uint8_t productionSecond() const { return U8(13); }
    void SetProductionSecond(std::uint8_t v) { SetU8(13, v); }

    std::uint8_t port1Format() const { return U8(14); }
    void SetPort1Format(std::uint8_t v) { SetU8(14, v); }
    std::uint8_t port1Protocol() const { return U8(15); }
    void SetPort1Protocol(std::uint8_t v) { SetU8(15, v); }
    std::uint8_t port2Format() const { return U8(16); }
    void SetPort2Format(std::uint8_t v) { SetU8(16, v); }
    std::uint8_t port2Protocol() const { return U8(17); }
    void SetPort2Protocol(std::uint8_t v) { SetU8(17, v); }
    std::uint8_t port1Role() const { return U8(18); }
    void SetPort1Role(std::uint8_t v) { SetU8(18, v); }
    std::uint8_t port2Role() const { return U8(19); }
    void SetPort2Role(std::uint8_t v) { SetU8(19, v); }

    std::uint8_t aqFlags() const { return U8(20); }
    void SetAqFlags(std::uint8_t v) { SetU8(20, v); }
    std::uint8_t hardwareAddress() const { return U8(21); }
    void SetHardwareAddress(std::uint8_t v) { SetU8(21, v); }
    std::uint16_t aq0Zero() const { return U16(22); }
    void SetAq0Zero(std::uint16_t v) { SetU16(22, v); }
    std::uint16_t aq0Full() const { return U16(24); }
    void SetAq0Full(std::uint16_t v) { SetU16(24, v); }
    std::uint16_t aq1Zero() const { return U16(26); }
    void SetAq1Zero(std::uint16_t v) { SetU16(26, v); }
    std::uint16_t aq1Full() const { return U16(28); }
    void SetAq1Full(std::uint16_t v) { SetU16(28, v); }

    std::uint8_t port1ErrorCount() const { return U8(32); }
    void SetPort1ErrorCount(std::uint8_t v) { SetU8(32, v); }
    std::uint16_t port1TimeInterval() const { return U16(33); }
    void SetPort1TimeInterval(std::uint16_t v) { SetU16(33, v); }
    std::uint16_t port1WaitTime() const { return U16(35); }
    void SetPort1WaitTime(std::uint16_t v) { SetU16(35, v); }
    std::uint16_t selfRecoveryControl() const { return U16(37); }
    void SetSelfRecoveryControl(std::uint16_t v) { SetU16(37, v); }
    std::uint16_t selfRecoveryScanInterval() const { return U16(39); }
    void SetSelfRecoveryScanInterval(std::uint16_t v) { SetU16(39, v); }
    std::uint8_t port1IntervalTime() const { return U8(41); }
    void SetPort1IntervalTime(std::uint8_t v) { SetU8(41, v); }
    std::uint8_t port2IntervalTime() const { return U8(42); }
    void SetPort2IntervalTime(std::uint8_t v) { SetU8(42, v); }
    std::uint16_t diDebounce() const { return U16(43); }
    void SetDiDebounce(std::uint16_t v) { SetU16(43, v); }
    bool forceRun() const { return U8(45) != 0; }
    void SetForceRun(bool on) { SetU8(45, on ? 1 : 0); }

    std::uint8_t port2ErrorCount() const { return U8(48); }
    void SetPort2ErrorCount(std::uint8_t v) { SetU8(48, v); }
    std::uint16_t port2TimeInterval() const { return U16(49); }
    void SetPort2TimeInterval(std::uint16_t v) { SetU16(49, v); }
    std::uint16_t port2WaitTime() const { return U16(51); }
    void SetPort2WaitTime(std::uint16_t v) { SetU16(51, v); }
    std::uint16_t flashFlags() const { return U16(53); }
    void SetFlashFlags(std::uint16_t v) { SetU16(53, v); }

  private:
    // `at` is the position in the answer frame; the block starts at position 2.
    static constexpr std::size_t kFirst = 2;

    std::uint8_t U8(std::size_t at) const { return raw_[at - kFirst]; }
    void SetU8(std::size_t at, std::uint8_t v) { raw_[at - kFirst] = v; }
    std::uint16_t U16(std::size_t at) const;
    void SetU16(std::size_t at, std::uint16_t v);

    Bytes raw_{};
};

}  // namespace sim
