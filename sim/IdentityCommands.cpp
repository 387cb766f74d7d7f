// The identify poll, the boot-loader version and the hardware-version text.

#include <algorithm>
#include <array>
#include <string_view>

#include "sim/Commands.h"

namespace sim {
namespace {

constexpr std::uint8_t kIdentify = 0x11;
constexpr std::uint8_t kBootLoaderVersion = 0x87;

// The tool recognises a module by these eight characters at answer bytes 9 to 16.
std::string_view ModelName(Model model) {
    return model == Model::MXLW6100 ? "MXLW6100" : " RAZ6100";
}

// The same numbers the tool uses for the module kind: 1 MXLW6100, 0 RAZ6100.
std::uint8_t ModelCode(Model model) {
    return model == Model::MXLW6100 ? 1 : 0;
}

// The boot loader's answer: exactly five bytes, no CRC; the last byte is always 0.
Reply BootLoaderIdentity(const ModuleState& state) {
    return {state.address, kIdentify, 0xFF, state.bootLoaderVersion, 0x00};
}

}  // namespace

// The user program's answer, a Modbus report-slave-id shape. Bytes after the function byte:
// 2 byte count (15), 3 model code, 4 run indicator 0xFF, 5-6 device version (big-endian),
// 7 boot-loader version, 8 hardware address, 9-16 model name, 17 zero.
Reply Identify(ModuleState& state, std::span<const std::uint8_t>) {
    if (state.bootLoader) return BootLoaderIdentity(state);
    std::array<std::uint8_t, 16> payload{};
    payload[0] = 15;
    payload[1] = ModelCode(state.model);
    payload[2] = 0xFF;
    payload[3] = static_cast<std::uint8_t>(state.deviceVersion >> 8);
    payload[4] = static_cast<std::uint8_t>(state.deviceVersion & 0xFFU);
    payload[5] = state.bootLoaderVersion;
    payload[6] = state.parameters.hardwareAddress();
    const std::string_view name = ModelName(state.model);
    std::ranges::copy(name, payload.begin() + 7);
    return MakeFrame(state.address, kIdentify, payload);
}

Reply ReadBootLoaderVersion(ModuleState& state, std::span<const std::uint8_t>) {
    const std::array<std::uint8_t, 1> payload{state.bootLoaderVersion};
    return MakeFrame(state.address, kBootLoaderVersion, payload);
}

// [0x55, 0x55, 0x15, text..., 0x00, CRC]. The CRC is not part of the framing, but with it
// the tool's reply check passes, and 0x55 in the function position matches no handler.
Reply HardwareVersionAnswer(const ModuleState& state) {
    Reply answer;
    answer.reserve(state.hardwareVersion.size() + 6);
    for (const int head : {0x55, 0x55, 0x15}) answer.push_back(static_cast<std::uint8_t>(head));
    answer.insert(answer.end(), state.hardwareVersion.begin(), state.hardwareVersion.end());
    answer.push_back(0x00);
    AppendCrc(answer);
    return answer;
}

}  // namespace sim
