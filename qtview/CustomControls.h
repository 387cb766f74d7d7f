#pragma once
// Painters for custom controls: a template's custom control names a class, and the widget
// that shows it comes from the factory registered for that class name. Controls whose class
// has no factory show as a framed placeholder.

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace kit {
class Dialog;
struct Control;
}  // namespace kit

namespace qtview {

struct CustomContext {
    kit::Dialog& dialog;          // the dialog that owns the control
    const kit::Control& control;  // its id, class, rectangle and state
    QWidget& parent;              // the view; the new widget must be its child
};

// Builds the widget of one custom control. The view places it on the control's rectangle,
// keeps its visibility and enabled state and repaints it when the control changes.
using CustomFactory = std::function<QWidget*(const CustomContext&)>;
using CustomFactories = std::map<std::string, CustomFactory, std::less<>>;

}  // namespace qtview
