/*
 * Validates a date before the calendar stores it. Code and user picks pass through the same check,
 * but only an accepted pick runs the click handler.
 */
#include "widgets/Calendar.h"

#include <chrono>

namespace widgets {

bool CCalendar::SetDate(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // ok() knows month lengths and leap years: 29 February 2024 passes, 29 February 2023 does not.
    if (month < 1 || day < 1 || !date.ok()) return false;
    year_ = year;
    month_ = month;
    day_ = day;
    Repaint();
    return true;
}

bool CCalendar::UserSelect(int year, int month, int day) {
    if (!SetDate(year, month, day)) return false;
    if (onClick_) onClick_();
    return true;
}

}  // namespace widgets
