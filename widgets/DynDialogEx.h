#pragma once
// A dialog whose template is put together at run time: caption, size, font and controls are
// added one by one, and DoModal runs a dialog made from them through the host.

#include <functional>
#include <memory>
#include <string>

#include "kit/Dialog.h"
#include "kit/Template.h"

namespace widgets::Property {

class CDynDialogEx {
  public:
    // The font used when neither the dialog nor any window above it names one.
    static constexpr const char* kFallbackFont = "MS Sans Serif";
    static constexpr int kFallbackPoints = 8;

    // `owner` (may be null) owns the dialog and lends it its font; it must outlive DoModal.
    explicit CDynDialogEx(kit::Host& host, kit::Dialog* owner = nullptr);

    void SetWindowTitle(std::string caption) { template_.caption = std::move(caption); }
    // Size in dialog units.
    void SetSize(int width, int height);
    // The dialog's own font; without one it takes its owner's (see BuildTemplate).
    void SetFont(std::string face, int points);

    // Adds a control row (kit::MakeControl, kit::MakeCustom) after those added before.
    void AddDlgControl(kit::ControlTemplate control);
    void AddDlgControl(kit::ControlKind kind, std::string caption, unsigned styles, kit::Rect rect,
                       int id);

    // Runs once the dialog's controls exist and before it shows, for attaching custom models.
    void SetInitHandler(std::function<void(kit::Dialog&)> handler) { onInit_ = std::move(handler); }

    // The template as DoModal uses it. The font is the dialog's own when set, else that of
    // the owner or the nearest window above it (up to the main window) that names one, else
    // kFallbackFont at kFallbackPoints.
    kit::DialogTemplate BuildTemplate() const;
    // Shows the dialog modally through the host and returns its result (kit::kIdOk, ...).
    int DoModal();
    // The dialog of the last DoModal, which keeps its controls' final state; null before.
    const kit::Dialog* Window() const { return window_.get(); }

  private:
    kit::Host& host_;
    kit::Dialog* owner_;
    kit::DialogTemplate template_;
    bool ownFont_ = false;
    std::function<void(kit::Dialog&)> onInit_;
    std::unique_ptr<kit::Dialog> window_;
};

}  // namespace widgets::Property
