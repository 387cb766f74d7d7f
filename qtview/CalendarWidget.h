#pragma once
// The widget of a calendar control: Qt's month calendar showing the model's date and passing
// every date the person selects on to it.

#include <QCalendarWidget>

#include "qtview/CustomControls.h"

namespace qtview {

class CalendarWidget final : public QCalendarWidget, public CustomView {
  public:
    explicit CalendarWidget(QWidget& parent);

    void ShowControl(const kit::Control& control) override;

  private:
    void PassSelection();
};

}  // namespace qtview
