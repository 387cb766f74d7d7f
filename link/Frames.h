#pragma once
// Building request frames: address, function byte, payload, CRC.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace devlink {

using Frame = std::vector<std::uint8_t>;

// Function bytes of the module's protocol.
namespace fn {
constexpr std::uint8_t kAqPoint = 0x02;
constexpr std::uint8_t kReadRegisters = 0x03;
constexpr std::uint8_t kWriteRegisters = 0x10;
constexpr std::uint8_t kIdentify = 0x11;
constexpr std::uint8_t kClockWrite = 0x7A;
constexpr std::uint8_t kClockRead = 0x7B;
constexpr std::uint8_t kRunLedTest = 0x7C;
constexpr std::uint8_t kSlave = 0x7D;
constexpr std::uint8_t kParameterWrite = 0x7E;
constexpr std::uint8_t kParameterRead = 0x7F;
constexpr std::uint8_t kRamTest = 0x80;
constexpr std::uint8_t kClearProgram = 0x82;
constexpr std::uint8_t kLedBoardDetect = 0x83;
constexpr std::uint8_t kEnterDownload = 0x84;
constexpr std::uint8_t kPacketCount = 0x85;
constexpr std::uint8_t kProgramPacket = 0x86;
constexpr std::uint8_t kBootVersion = 0x87;
constexpr std::uint8_t kForceRun = 0x88;
constexpr std::uint8_t kHardwareVersionWrite = 0x91;
constexpr std::uint8_t kRestoreDefaults = 0x92;
constexpr std::uint8_t kSaveParameters = 0x95;
constexpr std::uint8_t kRestoreParameters = 0x96;
constexpr std::uint8_t kZigbeeTest = 0x97;
constexpr std::uint8_t kZigbeeRead = 0x98;
constexpr std::uint8_t kZigbeeWrite = 0x99;
constexpr std::uint8_t kHighSpeedStart = 0xA0;
constexpr std::uint8_t kHighSpeedValues = 0xA1;
constexpr std::uint8_t kRedundancyRead = 0xA2;
constexpr std::uint8_t kRedundancyWrite = 0xA3;
constexpr std::uint8_t kRetentionRead = 0xA4;
constexpr std::uint8_t kRetentionWrite = 0xA5;
constexpr std::uint8_t kControlRead = 0xA6;
constexpr std::uint8_t kControlWrite = 0xA7;
}  // namespace fn

// The property pages' reads and writes, 0xA2 to 0xA7.
constexpr bool IsPropertyFunction(std::uint8_t function) {
    return function >= fn::kRedundancyRead && function <= fn::kControlWrite;
}

// Registers read with 0x03.
constexpr std::uint16_t kIoImageRegister = 0x2714;
constexpr std::uint16_t kIoImageCount = 12;
constexpr std::uint16_t kDeviceVersionRegister = 0x048C;

// [address, function, payload..., CRC low, CRC high].
Frame BuildFrame(std::uint8_t address, std::uint8_t function,
                 std::span<const std::uint8_t> payload = {});

// Standard read of `count` holding registers from `start`.
Frame ReadRegisters(std::uint8_t address, std::uint16_t start, std::uint16_t count);

Frame IdentifyPoll(std::uint8_t address);
Frame IoPoll(std::uint8_t address);
Frame DeviceVersionRead(std::uint8_t address);
Frame ParameterRead(std::uint8_t address);
Frame ClockRead(std::uint8_t address);
Frame BootVersionRead();  // always to address 0

// Output image write (0x10): outputs 0, outputs 1, AQ0 value and AQ1 value as four
// big-endian words to registers 0x2714 to 0x2717.
Frame OutputImageWrite(std::uint8_t address, std::uint16_t outputs0, std::uint16_t outputs1,
                       std::uint16_t aq0Value, std::uint16_t aq1Value);

// AQ point (0x02): drives analogue output `channel` (0 AQ0, 1 AQ1) to `point` (0 zero,
// 1 full scale).
Frame AqPointOutput(std::uint8_t address, std::uint8_t channel, std::uint8_t point);

// AQ calibration value (0x02): stores `value` as the zero (kAqZeroValue) or full-scale
// (kAqFullValue) calibration point of `channel`.
constexpr std::uint8_t kAqZeroValue = 0x10;
constexpr std::uint8_t kAqFullValue = 0x11;
Frame AqCalibrationValue(std::uint8_t address, std::uint8_t channel, std::uint8_t item,
                         std::uint16_t value);

// The fixed hardware-version request: 55 55 15 7E 8F AA AA.
Frame HardwareVersionRequest();

// Each byte as two upper-case hex digits followed by one space.
std::string HexText(std::span<const std::uint8_t> bytes);

}  // namespace devlink
