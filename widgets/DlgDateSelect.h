#pragma once
// The date-picking dialog: a calendar that opens on today's local date, and the date chosen,
// copied from the calendar on opening and on every date the person picks.

#include <cstdint>
#include <memory>

#include "kit/Dialog.h"
#include "widgets/Calendar.h"

namespace widgets {

class CDlgDateSelect : public kit::Dialog {
  public:
    static constexpr int kTemplateId = 133;
    static constexpr int kCalendarId = 1117;

    // The dialog's controls: the calendar, OK and Cancel.
    static kit::DialogTemplate MakeTemplate();

    explicit CDlgDateSelect(kit::Host& host, kit::Dialog* parent = nullptr);
    ~CDlgDateSelect() override;
    CDlgDateSelect(const CDlgDateSelect&) = delete;
    CDlgDateSelect& operator=(const CDlgDateSelect&) = delete;

    // The chosen date; valid once the dialog has opened, and kept after it ends.
    std::uint16_t Year() const { return year_; }
    std::uint8_t Month() const { return month_; }  // 1-12
    std::uint8_t Day() const { return day_; }      // 1-31

  protected:
    void OnInitDialog() override;

  private:
    void CopyDate();

    std::shared_ptr<CCalendar> calendar_;
    std::uint16_t year_ = 0;
    std::uint8_t month_ = 0;
    std::uint8_t day_ = 0;
};

}  // namespace widgets
