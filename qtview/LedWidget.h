#pragma once
// The widget of an LED control: a disc or a square in the colour the LED shows.

#include <QWidget>

#include "qtview/CustomControls.h"

namespace qtview {

class LedWidget final : public QWidget, public CustomView {
  public:
    explicit LedWidget(QWidget& parent) : QWidget(&parent) {}

  protected:
    // Nothing until the LED is attached; then its shape in the colour of its state.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qtview
