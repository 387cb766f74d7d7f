#pragma once
// The system clocks: local wall-clock time, UTC milliseconds and a monotonic tick.

#include <cstdint>

namespace platform {

// Local wall-clock time as the module's clock commands and the window's clock use it.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 Sunday to 6 Saturday
    int millisecond = 0;
};

LocalTime LocalNow();
std::int64_t UtcMilliseconds();   // since 1970-01-01 UTC
std::int64_t TickMilliseconds();  // monotonic, from an arbitrary start

}  // namespace platform
