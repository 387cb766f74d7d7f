#pragma once
// The parameter block's frames: the write request (0x7E), the read answer (0x7F), the
// device-version answer (0x03) and the hardware-version and device-number write (0x91).
// Pure functions over bytes; 16- and 32-bit block fields are little-endian.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/Frames.h"
#include "module/parameters/ModulePara.h"

namespace module {

// The write request's numbers that CModulePara does not carry, converted from their texts as
// 32-bit numbers taken as unsigned (so a negative entry is a large number the checks refuse).
struct ParameterNumbers {
    std::uint32_t debounce = 0;           // 0.1 ms
    std::uint32_t port1ErrorCount = 0;    // one byte
    std::uint32_t port1TimeInterval = 0;  // ms
    std::uint32_t port1WaitTime = 0;      // ms
    std::uint32_t recoveryWord = 0;
    std::uint32_t recoveryScan = 0;   // ms
    std::uint32_t port1Interval = 0;  // ms, its low 8 bits are sent
    std::uint32_t port2Interval = 0;  // ms, its low 8 bits are sent
    std::uint32_t port2ErrorCount = 0;
    std::uint32_t port2TimeInterval = 0;
    std::uint32_t port2WaitTime = 0;
};

// [address, 0x7E, 48 payload bytes, CRC]: 52 bytes.
devlink::Frame ParameterWriteRequest(std::uint8_t address, const CModulePara& para,
                                     const ParameterNumbers& numbers);

// The read answer: the block and the fields shown beside it.
struct ParameterAnswer {
    CModulePara para;
    std::uint8_t hardwareAddress = 0;
    std::uint8_t port1ErrorCount = 0;
    std::uint16_t port1TimeInterval = 0;
    std::uint16_t port1WaitTime = 0;
    std::uint16_t recoveryWord = 0;
    std::uint16_t recoveryScan = 0;
    std::uint8_t port1Interval = 0;
    std::uint8_t port2Interval = 0;
    std::uint16_t debounce = 0;
    std::uint8_t forceRun = 0;
    std::uint8_t port2ErrorCount = 0;
    std::uint16_t port2TimeInterval = 0;
    std::uint16_t port2WaitTime = 0;
    std::uint16_t flashFlags = 0;  // bit i: flash indicator 1340 + i
};

// Nothing when `reply` is shorter than a whole answer (55 bytes and the CRC).
std::optional<ParameterAnswer> ReadParameterAnswer(std::span<const std::uint8_t> reply);

// The device version from the answer to the one-register read at 0x048C (big-endian); nothing
// when `reply` is shorter than that answer (5 bytes and the CRC).
std::optional<std::uint16_t> ReadDeviceVersion(std::span<const std::uint8_t> reply);

// The 0x91 request, or why there is none (`refusal` names the message to show).
struct IdentityWrite {
    devlink::Frame frame;
    std::string refusal;
};

// [0x00, 0x91, 16 bytes of hardware version, 16 bytes of device number, CRC]: 36 bytes, always
// to address 0. The hardware version must be 14 to 16 bytes in code page 936 and gets "0" in
// front up to 16; the device number gets "0" in front up to 16 and may not be longer.
IdentityWrite HardwareIdentityRequest(std::string_view hardwareVersion,
                                      std::string_view deviceNumber);

constexpr const char* kHardwareVersionLengthText = "硬件版号位数错误";
constexpr const char* kDeviceNumberTooLongText = "设备序号超过16位，不能写入";

}  // namespace module
