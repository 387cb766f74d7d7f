/*
 * Builds the date dialog from a fixed template and keeps its own copy of the calendar's date. Each
 * pick in the calendar reaches that copy through the click handler. The copy is not undone on
 * Cancel, so a caller has to look at the dialog's result before using the date.
 */
#include "widgets/DlgDateSelect.h"

#include "kit/Host.h"

namespace widgets {

kit::DialogTemplate CDlgDateSelect::MakeTemplate() {
    kit::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = std::string(1, ' ');  // moved in: GCC 12 -O3 misreads assigning a literal
    t.width = 180;
    t.height = 146;
    t.fontName = "System";
    t.fontPoints = 10;
    t.controls = {
        kit::MakeCustom(kCalendarId, CCalendar::kClassName, {5, 5, 170, 116}),
        kit::MakeControl(kit::kIdOk, kit::ControlKind::Button, "确定", {36, 127, 50, 14},
                         kit::style::kDefault),
        kit::MakeControl(kit::kIdCancel, kit::ControlKind::Button, "取消", {94, 127, 50, 14}),
    };
    return t;
}

CDlgDateSelect::CDlgDateSelect(kit::Host& host, kit::Dialog* parent)
    : Dialog(host, MakeTemplate(), parent) {}

// The calendar may outlive the dialog in someone's hands; it must not call back into it.
CDlgDateSelect::~CDlgDateSelect() {
    // The calendar is created in OnInitDialog, so it is still null if the dialog never opened.
    if (calendar_) calendar_->SetClickHandler(nullptr);
}

void CDlgDateSelect::OnInitDialog() {
    calendar_ = std::make_shared<CCalendar>();
    const kit::LocalTime today = host().LocalNow();
    calendar_->SetDate(today.year, today.month, today.day);
    calendar_->SetClickHandler([this] { CopyDate(); });
    AttachCustom(kCalendarId, calendar_);
    // SetDate does not run the click handler, so today's date has to be copied explicitly.
    CopyDate();
}

void CDlgDateSelect::CopyDate() {
    year_ = static_cast<std::uint16_t>(calendar_->Year());
    month_ = static_cast<std::uint8_t>(calendar_->Month());
    day_ = static_cast<std::uint8_t>(calendar_->Day());
}

}  // namespace widgets
