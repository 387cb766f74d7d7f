#pragma once
// The module's real-time clock runs with the module's time source: a reading is the time it
// was last set to, moved on by the time that passed since. Its weekday counter is kept apart
// from the date, as a real clock chip keeps it, and moves on once at every midnight.

#include <cstdint>

#include "sim/ModuleState.h"

namespace sim {

// True when `time` is a calendar date and time of day with a weekday 1 (Monday) to 7 (Sunday).
bool IsValidClock(const ClockState& time);

// `time` moved on by `elapsedMs` (negative counts as 0). A reading that is not a valid clock
// does not move.
ClockState AdvanceClock(const ClockState& time, std::int64_t elapsedMs);

// The clock now (at `state.nowMs`).
ClockState ClockReading(const ModuleState& state);
// Sets the clock to `time` from now (`state.nowMs`) on.
void SetClockReading(ModuleState& state, const ClockState& time);

}  // namespace sim
