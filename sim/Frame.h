#pragma once
// Building the module's answers: the frame envelope with its CRC, Modbus exceptions, and
// recognising the fixed hardware-version request, which has no address or function byte.

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

using Reply = std::vector<std::uint8_t>;

// Modbus exception codes the module uses.
constexpr std::uint8_t kIllegalDataAddress = 0x02;
constexpr std::uint8_t kIllegalDataValue = 0x03;
constexpr std::uint8_t kDeviceFailure = 0x04;

// Appends the CRC-16/MODBUS of `frame` to it, low byte first.
void AppendCrc(Reply& frame);

// [address, function, payload..., CRC low, CRC high].
Reply MakeFrame(std::uint8_t address, std::uint8_t function, std::span<const std::uint8_t> payload);

// [address, function | 0x80, code, CRC low, CRC high].
Reply MakeException(std::uint8_t address, std::uint8_t function, std::uint8_t code);

// True for exactly the seven bytes 55 55 15 7E 8F AA AA.
bool IsHardwareVersionRequest(std::span<const std::uint8_t> request);

}  // namespace sim
