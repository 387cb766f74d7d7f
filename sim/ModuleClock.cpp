/*
 * Computes a clock reading from the time last set plus the milliseconds since, so nothing has to
 * tick. Setting stores the reading with nowMs as its starting point; reading passes the difference
 * to AdvanceClock, which does the calendar arithmetic.
 */
#include "sim/ModuleClock.h"

#include <algorithm>
#include <chrono>

namespace sim {
namespace {

namespace chrono = std::chrono;

constexpr int kDaysPerWeek = 7;

chrono::year_month_day Date(const ClockState& time) {
    return chrono::year_month_day{chrono::year{time.year}, chrono::month{time.month},
                                  chrono::day{time.day}};
}

chrono::sys_seconds ToSeconds(const ClockState& time) {
    return chrono::sys_days{Date(time)} + chrono::hours{time.hour} + chrono::minutes{time.minute} +
           chrono::seconds{time.second};
}

}  // namespace

bool IsValidClock(const ClockState& time) {
    // Only the weekday's range is checked; one that does not match the date passes.
    return Date(time).ok() && time.hour < 24 && time.minute < 60 && time.second < 60 &&
           time.weekday >= 1 && time.weekday <= kDaysPerWeek;
}

ClockState AdvanceClock(const ClockState& time, std::int64_t elapsedMs) {
    if (!IsValidClock(time)) return time;
    const chrono::sys_seconds from = ToSeconds(time);
    // Only whole seconds count: 1999 ms adds 1 s. The remainder is not lost between readings,
    // since each one counts from the set time again.
    const chrono::sys_seconds to =
        from + chrono::duration_cast<chrono::seconds>(
                   chrono::milliseconds{std::max<std::int64_t>(elapsedMs, 0)});
    const chrono::sys_days day = chrono::floor<chrono::days>(to);
    const chrono::year_month_day date{day};
    const chrono::hh_mm_ss clock{to - day};
    const auto midnights = (day - chrono::floor<chrono::days>(from)).count();
    ClockState moved;
    moved.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    moved.month = static_cast<std::uint8_t>(static_cast<unsigned>(date.month()));
    moved.day = static_cast<std::uint8_t>(static_cast<unsigned>(date.day()));
    moved.hour = static_cast<std::uint8_t>(clock.hours().count());
    moved.minute = static_cast<std::uint8_t>(clock.minutes().count());
    moved.second = static_cast<std::uint8_t>(clock.seconds().count());
    // Shifted to 0 to 6 for the remainder and back: Sunday (7) after one midnight gives (6 + 1) %
    // 7 + 1 = 1, Monday.
    moved.weekday = static_cast<std::uint8_t>((time.weekday - 1 + midnights) % kDaysPerWeek + 1);
    return moved;
}

ClockState ClockReading(const ModuleState& state) {
    return AdvanceClock(state.clock, state.nowMs - state.clockSetAtMs);
}

void SetClockReading(ModuleState& state, const ClockState& time) {
    state.clock = time;
    state.clockSetAtMs = state.nowMs;
}

}  // namespace sim
