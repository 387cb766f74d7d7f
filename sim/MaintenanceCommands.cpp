// Maintenance requests: setting the clock, the Run-LED test, clearing the program, LED-board
// detection, force run, restoring the defaults, and saving and restoring parameters.

#include <array>

#include "sim/Commands.h"
#include "sim/ModuleClock.h"

namespace sim {
namespace {

constexpr std::uint8_t kWriteClock = 0x7A;
constexpr std::uint8_t kRunLedTest = 0x7C;
constexpr std::uint8_t kClearProgram = 0x82;
constexpr std::uint8_t kLedBoardDetection = 0x83;
constexpr std::uint8_t kForceRun = 0x88;
constexpr std::uint8_t kRestoreDefaults = 0x92;
constexpr std::uint8_t kSaveParameters = 0x95;
constexpr std::uint8_t kRestoreParameters = 0x96;

constexpr std::size_t kClockPayload = 8;
constexpr std::size_t kRestoreSelectedPayload = 3;  // two guard bytes and the group mask

// A Modbus exception sets the function's top bit; functions from 0x80 on have no room for it,
// so a request of theirs that the module refuses gets no answer at all.
Reply Refused(const ModuleState& state, std::uint8_t function) {
    if (function >= 0x80) return {};
    return MakeException(state.address, function, kIllegalDataValue);
}

// The answer that only repeats the function, or the function and one state byte.
Reply Acknowledge(const ModuleState& state, std::uint8_t function) {
    return MakeFrame(state.address, function, {});
}
Reply Acknowledge(const ModuleState& state, std::uint8_t function, std::uint8_t value) {
    const std::array<std::uint8_t, 1> payload{value};
    return MakeFrame(state.address, function, payload);
}

void RestoreGroup(ModuleState& state, ParameterGroup group) {
    if (group == ParameterGroup::System) {
        state.parameters = state.maintenance.factoryParameters;
    } else {
        state.maintenance.groups.Restore(group);
    }
}

// Long form: guard bytes, then one bit per group (see ParameterGroup).
Reply RestoreSelectedGroups(ModuleState& state, std::span<const std::uint8_t> payload) {
    const auto guard = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
    if (guard != state.maintenance.restoreGuard) return Refused(state, kRestoreParameters);
    const std::uint8_t mask = payload[2];
    for (std::size_t bit = 0; bit < kParameterGroupCount; ++bit) {
        if ((mask >> bit & 1U) != 0) RestoreGroup(state, static_cast<ParameterGroup>(bit));
    }
    return Acknowledge(state, kRestoreParameters, mask);
}

}  // namespace

// Year big-endian, month, day, hour, minute, second, weekday 1 (Monday) to 7 (Sunday); a time
// that is not a calendar time is refused and the clock keeps running as it was.
Reply WriteClock(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != kClockPayload) return Refused(state, kWriteClock);
    ClockState time;
    time.year = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
    time.month = payload[2];
    time.day = payload[3];
    time.hour = payload[4];
    time.minute = payload[5];
    time.second = payload[6];
    time.weekday = payload[7];
    if (!IsValidClock(time)) return Refused(state, kWriteClock);
    SetClockReading(state, time);
    return Acknowledge(state, kWriteClock);
}

// Run LED on (non-zero) or off, then a spare zero byte; the answer repeats the state.
Reply RunLedTest(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != 2) return Refused(state, kRunLedTest);
    state.maintenance.runLedTest = payload[0] != 0;
    return Acknowledge(state, kRunLedTest, state.maintenance.runLedTest ? 1 : 0);
}

// Clears the current instructions and the run enable; byte 2 of the answer is 1 for success.
Reply ClearProgram(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return Refused(state, kClearProgram);
    state.maintenance.runEnabled = false;
    return Acknowledge(state, kClearProgram, 1);
}

// Automatic LED-board detection on (1) or off (0); byte 2 of the answer is 1 while it is on.
Reply LedBoardDetection(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != 1) return Refused(state, kLedBoardDetection);
    state.maintenance.ledBoardDetection = payload[0] == 1;
    return Acknowledge(state, kLedBoardDetection, state.maintenance.ledBoardDetection ? 1 : 0);
}

// Force run on (non-zero) or off, kept in the parameter block; the answer repeats the state.
Reply ForceRun(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.size() != 1) return Refused(state, kForceRun);
    state.parameters.SetForceRun(payload[0] != 0);
    return Acknowledge(state, kForceRun, state.parameters.forceRun() ? 1 : 0);
}

// Every group back to its factory values; the answer comes when the restore is done.
Reply RestoreDefaults(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return Refused(state, kRestoreDefaults);
    for (std::size_t bit = 0; bit < kParameterGroupCount; ++bit) {
        RestoreGroup(state, static_cast<ParameterGroup>(bit));
    }
    state.answerDelayMs = state.maintenance.restoreDefaultsMs;
    return Acknowledge(state, kRestoreDefaults);
}

// Keeps a backup copy of the system parameters.
Reply SaveParameters(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return Refused(state, kSaveParameters);
    state.maintenance.savedParameters = state.parameters;
    return Acknowledge(state, kSaveParameters);
}

// Short form (no payload): the system parameters from the backup copy. Long form: the
// selected groups from their factory values, only with the agreed guard bytes.
Reply RestoreParameters(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (payload.empty()) {
        state.parameters = state.maintenance.savedParameters;
        return Acknowledge(state, kRestoreParameters);
    }
    if (payload.size() != kRestoreSelectedPayload) return Refused(state, kRestoreParameters);
    return RestoreSelectedGroups(state, payload);
}

}  // namespace sim
