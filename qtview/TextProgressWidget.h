#pragma once
// The widget of a text progress bar: the filled part in the highlight colour, the rest in the
// window colour, and the text centred over both, each part's text in the other's colour.

#include <QWidget>

#include "qtview/CustomControls.h"

namespace qtview {

class TextProgressWidget final : public QWidget, public CustomView {
  public:
    explicit TextProgressWidget(QWidget& parent) : QWidget(&parent) {}

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qtview
