#pragma once
// Painters for custom controls: a template's custom control names a class, and the widget
// that shows it comes from the factory registered for that class name. Controls whose class
// has no factory show as a framed placeholder.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/Control.h"

class QWidget;

namespace kit {
class Dialog;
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

// A custom control's widget that follows its control's model. The view calls ShowControl when
// it builds the widget and after every change of the control (a model attached, or a repaint
// it asked for), with the widget's signals blocked, and then repaints the widget. The widget
// holds the model weakly and never keeps it alive.
class CustomView {
  public:
    virtual ~CustomView() = default;

    virtual void ShowControl(const kit::Control& control) { model_ = control.model; }

  protected:
    // The control's model as `M`, or null when there is none of that type.
    template <class M>
    std::shared_ptr<M> ModelAs() const {
        return std::dynamic_pointer_cast<M>(model_.lock());
    }

  private:
    std::weak_ptr<kit::CustomModel> model_;
};

}  // namespace qtview
