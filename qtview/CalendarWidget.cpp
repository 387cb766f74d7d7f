/*
 * Keeps Qt's calendar and a calendar model on the same date: ShowControl brings the model's date
 * to the widget, and a changed selection goes back through PassSelection to UserSelect.
 */
#include "qtview/CalendarWidget.h"

#include "widgets/Calendar.h"

namespace qtview {

CalendarWidget::CalendarWidget(QWidget& parent) : QCalendarWidget(&parent) {
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(this, &QCalendarWidget::selectionChanged, this, [this] { PassSelection(); });
}

void CalendarWidget::ShowControl(const kit::Control& control) {
    CustomView::ShowControl(control);
    const auto calendar = ModelAs<widgets::CCalendar>();
    if (!calendar) return;
    const QDate date(calendar->Year(), calendar->Month(), calendar->Day());
    // An unchanged date leaves the calendar alone, so a refresh does not turn back the month page
    // being browsed.
    if (date == selectedDate()) return;
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
}

void CalendarWidget::PassSelection() {
    const auto calendar = ModelAs<widgets::CCalendar>();
    const QDate date = selectedDate();
    if (calendar) calendar->UserSelect(date.year(), date.month(), date.day());
}

}  // namespace qtview
