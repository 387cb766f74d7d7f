// The system clocks on POSIX systems.

#include "platform/Clock.h"

#include <ctime>

namespace platform {
namespace {

constexpr long kNanosecondsPerMillisecond = 1'000'000;

timespec ReadClock(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now;
}

std::int64_t ToMilliseconds(const timespec& time) {
    // Widened before the multiplication, so the product is computed in 64 bits. The nanoseconds
    // are cut, not rounded: 1 s and 999,999 ns give 1000.
    return static_cast<std::int64_t>(time.tv_sec) * 1000 +
           time.tv_nsec / kNanosecondsPerMillisecond;
}

}  // namespace

LocalTime LocalNow() {
    // One reading supplies both the seconds and the milliseconds; two could straddle a second and
    // disagree.
    const timespec now = ReadClock(CLOCK_REALTIME);
    const std::time_t seconds = now.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalTime time;
    // The C library counts years from 1900 and months from 0.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.weekday = local.tm_wday;
    time.millisecond = static_cast<int>(now.tv_nsec / kNanosecondsPerMillisecond);
    return time;
}

std::int64_t UtcMilliseconds() {
    return ToMilliseconds(ReadClock(CLOCK_REALTIME));
}

// The monotonic clock does not jump when the system time is set, so differences between two calls
// measure elapsed time.
std::int64_t TickMilliseconds() {
    return ToMilliseconds(ReadClock(CLOCK_MONOTONIC));
}

}  // namespace platform
