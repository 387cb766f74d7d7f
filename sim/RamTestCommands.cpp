// The RAM test (0x80).

#include <array>

#include "sim/Commands.h"

namespace sim {
namespace {

constexpr std::uint8_t kRamTest = 0x80;

}  // namespace

// No payload; the answer carries one bit per failed area once the test is done. Functions
// from 0x80 on have no exception answer: a malformed request gets none.
Reply RunRamTest(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return {};
    state.answerDelayMs = state.ramTest.durationMs;
    const std::array<std::uint8_t, 1> answer{state.ramTest.failedAreas};
    return MakeFrame(state.address, kRamTest, answer);
}

}  // namespace sim
