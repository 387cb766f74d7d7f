#pragma once
// The model behind a custom control (LED, text progress bar, ...). A dialog attaches it to the
// control it takes over; the model tells the dialog when its look changed, and views paint it.

#include <functional>
#include <utility>

namespace kit {

class CustomModel {
  public:
    virtual ~CustomModel() = default;

    // Set by the dialog the model is attached to; called with no model attached does nothing.
    void SetRepaintHandler(std::function<void()> handler) { repaint_ = std::move(handler); }

  protected:
    // Asks the views to paint the model again.
    void Repaint() const {
        if (repaint_) repaint_();
    }

  private:
    std::function<void()> repaint_;
};

}  // namespace kit
