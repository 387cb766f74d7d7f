#pragma once
// The clock write request and the two weekday numberings the clock commands translate between.

#include <cstdint>

#include "link/Frames.h"

namespace module {

// A clock setting as the window holds it; each value is sent as given, cut to its bytes.
struct ClockSetting {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 1 Monday to 7 Sunday
};

// [address, 0x7A, year high, year low, month, day, hour, minute, second, weekday, CRC]:
// 12 bytes.
devlink::Frame ClockWriteFrame(std::uint8_t address, const ClockSetting& setting);

// The module's weekday (1 Monday to 7 Sunday) of a local-time weekday (0 Sunday to 6 Saturday).
int ModuleWeekday(int localWeekday);

// Index in the weekday list 1173 ("一" to "日") of the weekday a clock answer carries:
// 2 to 6 give index value - 1, 7 and above index 6 ("日"), 0 and 1 index 0 ("一").
int WeekdayListIndex(std::uint8_t moduleWeekday);

}  // namespace module
