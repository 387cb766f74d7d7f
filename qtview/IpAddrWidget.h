#pragma once
// The widget of an IP-address entry: paints the model's four fields, the caret or selection
// in the focus field and the dots between the fields, and passes keystrokes, clicks and focus
// changes to the model, which holds the typing rules.

#include <QFrame>

#include <optional>

#include "qtview/CustomControls.h"
#include "widgets/IPAddrCtrl.h"
#include "widgets/IPAddrLayout.h"

namespace qtview {

class IpAddrWidget final : public QFrame, public CustomView {
  public:
    explicit IpAddrWidget(QWidget& parent);

    // Field 0-3 in widget coordinates.
    QRect FieldRect(int field) const;
    // The rectangle of gap 0-2, in which its dot is drawn at the bottom centre.
    QRect GapRect(int gap) const;

    // Takes the focus when the model moved it into the control (a refused value).
    void ShowControl(const kit::Control& control) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    widgets::Property::IpLayout Layout() const;
    int TextLeft(const QString& text, const QRect& field) const;
    void PaintField(QPainter& painter, const widgets::Property::CIPAddrCtrl& ip, int field);
    void PaintCaretOrSelection(QPainter& painter, const widgets::Property::CIPAddrCtrl& ip,
                               const QString& text, const QRect& field);
    void Act(widgets::Property::IpInput result, QKeyEvent& event);
};

}  // namespace qtview
