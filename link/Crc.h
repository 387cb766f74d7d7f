#pragma once
// The frame checksum (CRC-16/MODBUS) and the rounding helper for analogue values.

#include <cstdint>
#include <span>

namespace devlink {

// CRC-16/MODBUS of `bytes` (reflected 0xA001, initial 0xFFFF, no final XOR).
std::uint16_t Crc16(std::span<const std::uint8_t> bytes);

// Computes the CRC over the first `n` bytes of `buffer`, writes it at n (low byte) and n+1
// (high byte), and returns (buffer[n] << 8) | buffer[n+1]. The buffer must hold n + 2 bytes.
// Over a whole received frame, CRC included, it returns 0 when the frame is intact.
std::uint16_t ComputeCrc(std::span<std::uint8_t> buffer, std::uint16_t n);

// True when the CRC at the end of `frame` matches its other bytes.
bool CrcValid(std::span<const std::uint8_t> frame);

// Integer part of x·10; a last digit above 4 rounds up to x+1, else x; kept in 16 bits.
std::uint16_t RoundTenths(double x);

}  // namespace devlink
