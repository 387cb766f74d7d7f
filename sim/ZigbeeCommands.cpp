// The ZigBee radio: its function test and its configuration record.

#include <array>

#include "sim/Commands.h"

namespace sim {
namespace {

constexpr std::uint8_t kZigbeeTest = 0x97;
constexpr std::uint8_t kZigbeeRead = 0x98;
constexpr std::uint8_t kZigbeeWrite = 0x99;

// A record never written reads as zeros.
Reply RecordAnswer(const ModuleState& state) {
    std::vector<std::uint8_t> record = state.maintenance.groups.Stored(ParameterGroup::Zigbee);
    record.resize(kZigbeeRecordSize);
    return MakeFrame(state.address, kZigbeeRead, record);
}

}  // namespace

// No payload; the answer carries the result as 16 bits, low byte first, once the test is done.
// Functions from 0x80 on have no exception answer: a malformed request gets none.
Reply TestZigbee(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return {};
    const std::uint16_t result = state.zigbeeTest.result;
    const std::array<std::uint8_t, 2> answer{static_cast<std::uint8_t>(result & 0xFFU),
                                             static_cast<std::uint8_t>(result >> 8)};
    state.answerDelayMs = state.zigbeeTest.durationMs;
    return MakeFrame(state.address, kZigbeeTest, answer);
}

Reply ReadZigbeeConfig(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return {};
    return RecordAnswer(state);
}

// The module keeps the record as it comes; the answer only repeats the function.
Reply WriteZigbeeConfig(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != kZigbeeRecordSize) return {};
    state.maintenance.groups.Stored(ParameterGroup::Zigbee).assign(payload.begin(), payload.end());
    return MakeFrame(state.address, kZigbeeWrite, {});
}

}  // namespace sim
