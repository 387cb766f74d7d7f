#pragma once
// A month calendar holding one selected date. Code sets the date quietly; a date the person
// picks is reported to the click handler, as the calendar's click event does.

#include <functional>
#include <utility>

#include "kit/CustomModel.h"

namespace widgets {

class CCalendar : public kit::CustomModel {
  public:
    // The custom-control class name that templates give calendars.
    static constexpr const char* kClassName = "Calendar";

    // Selects the date (month 1-12, day 1-31) and repaints; false and no change for a date
    // that does not exist.
    bool SetDate(int year, int month, int day);
    // The person picked a date: as SetDate, then the click handler runs.
    bool UserSelect(int year, int month, int day);
    void SetClickHandler(std::function<void()> handler) { onClick_ = std::move(handler); }

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }

  private:
    int year_ = 2000;
    int month_ = 1;
    int day_ = 1;
    std::function<void()> onClick_;
};

}  // namespace widgets
