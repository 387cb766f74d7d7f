/*
 * Builds the clock write request and converts weekdays between the local, module and list
 * numberings. The functions keep no state and check no ranges; values are cut to the width of
 * their bytes.
 */
#include "module/maintenance/ClockFrames.h"

#include <array>

namespace module {
namespace {

constexpr int kSunday = 7;

std::uint8_t LowByte(int value) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFU);
}

}  // namespace

devlink::Frame ClockWriteFrame(std::uint8_t address, const ClockSetting& setting) {
    // The year alone takes two bytes: 2000 is 0x07D0 and is sent as 0x07, 0xD0.
    const auto year = static_cast<std::uint16_t>(static_cast<unsigned>(setting.year) & 0xFFFFU);
    const std::array<std::uint8_t, 8> payload{static_cast<std::uint8_t>(year >> 8),
                                              LowByte(year),
                                              LowByte(setting.month),
                                              LowByte(setting.day),
                                              LowByte(setting.hour),
                                              LowByte(setting.minute),
                                              LowByte(setting.second),
                                              LowByte(setting.weekday)};
    return devlink::BuildFrame(address, devlink::fn::kClockWrite, payload);
}

// Only Sunday differs between the two numberings, so 1 to 6 pass through unchanged.
int ModuleWeekday(int localWeekday) {
    return localWeekday == 0 ? kSunday : localWeekday;
}

// Whatever byte arrives, the result stays within 0 to 6, so it fits a list of seven entries.
int WeekdayListIndex(std::uint8_t moduleWeekday) {
    if (moduleWeekday <= 1) return 0;
    if (moduleWeekday >= kSunday) return kSunday - 1;
    return moduleWeekday - 1;
}

}  // namespace module
