#pragma once
// The Qt widget of each standard control kind: creating it, showing a control's state on it,
// and passing what the person does with it on to an InputSink.

#include <string>

class QWidget;

namespace kit {
struct Control;
}

namespace qtview {

// Receives the person's input on control widgets.
class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void Clicked(int id) = 0;                   // button, check box, radio button
    virtual void Edited(int id, std::string text) = 0;  // edit and rich-edit text, UTF-8
    virtual void Selected(int id, int index) = 0;       // drop-down and list-box selection
    virtual void DroppedDown(int id) = 0;               // a drop-down list is about to open
};

// Creates the widget for `control` as a child of `parent`, wired to `sink`, which must outlive
// it. A custom control gets a framed placeholder that paints nothing else. The widget shows
// no state until ApplyControl.
QWidget* CreateControlWidget(const kit::Control& control, QWidget& parent, InputSink& sink);

// Shows `control`'s state (text, items, selection, check, range and position, enabled,
// visible) on the widget CreateControlWidget made for it, without emitting input signals.
// Unchanged values are left alone, so that an edit keeps its cursor.
void ApplyControl(QWidget& widget, const kit::Control& control);

}  // namespace qtview
