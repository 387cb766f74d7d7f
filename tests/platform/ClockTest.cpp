/*
 * Checks the clock functions against calendar rules and std::chrono's own clock, since the current
 * time has no fixed expected value. LocalNow's fields are range-checked, and LocalDate turns them
 * into a calendar date that is compared with the UTC date and the weekday. The millisecond
 * counters are checked for closeness to system_clock and for not going back.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform {
namespace {

using std::chrono::sys_days;

// Builds the date without validating it: 31 April would come out as a value whose ok() is false.
std::chrono::year_month_day LocalDate(const LocalTime& time) {
    return std::chrono::year(time.year) / std::chrono::month(static_cast<unsigned>(time.month)) /
           std::chrono::day(static_cast<unsigned>(time.day));
}

TEST(Clock, LocalTimeFieldsAreInRange) {
    const LocalTime now = LocalNow();
    EXPECT_TRUE(LocalDate(now).ok()) << now.year << '-' << now.month << '-' << now.day;
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    EXPECT_GE(now.second, 0);
    EXPECT_LE(now.second, 60);  // a leap second
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

TEST(Clock, LocalDateIsWithinADayOfTheUtcDate) {
    const LocalTime local = LocalNow();
    // Rounded down to midnight UTC, so the subtraction below counts whole days.
    const auto utc = std::chrono::floor<std::chrono::days>(
        sys_days() + std::chrono::milliseconds(UtcMilliseconds()));
    const auto difference = (sys_days(LocalDate(local)) - utc).count();
    EXPECT_GE(difference, -1);
    EXPECT_LE(difference, 1);
}

TEST(Clock, WeekdayCountsFromSunday) {
    const LocalTime now = LocalNow();
    const std::chrono::weekday weekday{sys_days(LocalDate(now))};
    // c_encoding runs from 0 for Sunday to 6 for Saturday.
    EXPECT_EQ(now.weekday, static_cast<int>(weekday.c_encoding()));
}

TEST(Clock, UtcMillisecondsAreTheSystemClocks) {
    const auto system = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The two clocks are read one after the other; five seconds of slack absorb a pause between
    // the readings.
    EXPECT_NEAR(static_cast<double>(UtcMilliseconds()), static_cast<double>(system), 5000.0);
}

TEST(Clock, TickNeverGoesBack) {
    std::int64_t previous = TickMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t tick = TickMilliseconds();
        // Equal readings pass, as many calls fall within one millisecond.
        EXPECT_GE(tick, previous);
        previous = tick;
    }
}

}  // namespace
}  // namespace platform
