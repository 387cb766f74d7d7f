// The system clocks on Windows.

#include "platform/Clock.h"

#include <windows.h>

namespace platform {
namespace {

// FILETIME counts 100-nanosecond intervals since 1601-01-01 UTC.
constexpr std::int64_t kFileTimeUnitsPerMillisecond = 10'000;
// The 11,644,473,600 seconds from 1601 to 1970, in units of 100 ns.
constexpr std::int64_t kFileTimeAtUnixEpoch = 116'444'736'000'000'000;

}  // namespace

LocalTime LocalNow() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    LocalTime time;
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    // Windows counts weekdays from 0 for Sunday, but months from 1.
    time.weekday = local.wDayOfWeek;
    time.millisecond = local.wMilliseconds;
    return time;
}

// The epoch is subtracted while still in 100 ns units; a time 25,000 units past it gives 2 ms, the
// remainder being cut off.
std::int64_t UtcMilliseconds() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER units{};
    units.LowPart = now.dwLowDateTime;
    units.HighPart = now.dwHighDateTime;
    return (static_cast<std::int64_t>(units.QuadPart) - kFileTimeAtUnixEpoch) /
           kFileTimeUnitsPerMillisecond;
}

// Counts from system start, so clock changes do not disturb measured intervals.
std::int64_t TickMilliseconds() {
    return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace platform
