// Reads of the module's data: holding registers, clock and parameter block.

#include <algorithm>
#include <array>

#include "sim/Commands.h"
#include "sim/ModuleClock.h"

namespace sim {
namespace {

constexpr std::uint8_t kReadRegisters = 0x03;
constexpr std::uint8_t kReadClock = 0x7B;
constexpr std::uint8_t kReadParameters = 0x7F;

constexpr std::uint16_t kDeviceVersionRegister = 0x048C;
constexpr std::uint16_t kIoImageRegister = 0x2714;
constexpr std::uint16_t kIoImageCount = 12;

std::uint16_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

Reply DeviceVersion(const ModuleState& state) {
    const std::array<std::uint8_t, 3> payload{
        2, static_cast<std::uint8_t>(state.deviceVersion >> 8),
        static_cast<std::uint8_t>(state.deviceVersion & 0xFFU)};
    return MakeFrame(state.address, kReadRegisters, payload);
}

Reply IoImageAnswer(const ModuleState& state) {
    const auto data = EncodeIoImage(state.io, state.parameters.hardwareAddress());
    std::array<std::uint8_t, 1 + data.size()> payload{static_cast<std::uint8_t>(data.size())};
    std::ranges::copy(data, payload.begin() + 1);
    return MakeFrame(state.address, kReadRegisters, payload);
}

}  // namespace

// Only the two register ranges the tool reads exist; any other start or count is an
// illegal data address, a request of the wrong length an illegal data value.
Reply ReadHoldingRegisters(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != 4) return MakeException(state.address, kReadRegisters, kIllegalDataValue);
    const std::uint16_t start = BigEndian(payload, 0);
    const std::uint16_t count = BigEndian(payload, 2);
    if (start == kDeviceVersionRegister && count == 1) return DeviceVersion(state);
    if (start == kIoImageRegister && count == kIoImageCount) return IoImageAnswer(state);
    return MakeException(state.address, kReadRegisters, kIllegalDataAddress);
}

// Year big-endian, then month, day, hour, minute, second and weekday.
Reply ReadClock(ModuleState& state, std::span<const std::uint8_t>) {
    const ClockState c = ClockReading(state);
    const std::array<std::uint8_t, 8> payload{static_cast<std::uint8_t>(c.year >> 8),
                                              static_cast<std::uint8_t>(c.year & 0xFFU),
                                              c.month,
                                              c.day,
                                              c.hour,
                                              c.minute,
                                              c.second,
                                              c.weekday};
    return MakeFrame(state.address, kReadClock, payload);
}

Reply ReadParameterBlock(ModuleState& state, std::span<const std::uint8_t>) {
    return MakeFrame(state.address, kReadParameters, state.parameters.raw());
}

}  // namespace sim
