/*
 * Collects a dialog's parts in a template and makes a dialog from them on demand. The setters
 * change only the stored template; DoModal builds a new window from a completed copy, so the
 * object can be altered and run again.
 */
#include "widgets/DynDialogEx.h"

#include <utility>

namespace widgets::Property {
namespace {

// A dialog of the assembled template that hands its new controls to the init handler.
class AssembledDialog final : public kit::Dialog {
  public:
    AssembledDialog(kit::Host& host, kit::DialogTemplate t, kit::Dialog* owner,
                    std::function<void(kit::Dialog&)> onInit)
        : Dialog(host, std::move(t), owner), onInit_(std::move(onInit)) {}

  protected:
    void OnInitDialog() override {
        if (onInit_) onInit_(*this);
    }

  private:
    std::function<void(kit::Dialog&)> onInit_;
};

}  // namespace

CDynDialogEx::CDynDialogEx(kit::Host& host, kit::Dialog* owner) : host_(host), owner_(owner) {
    // No font is chosen at first; BuildTemplate supplies one while ownFont_ is false.
    template_.fontName.clear();
    template_.fontPoints = 0;
}

void CDynDialogEx::SetSize(int width, int height) {
    template_.width = width;
    template_.height = height;
}

void CDynDialogEx::SetFont(std::string face, int points) {
    template_.fontName = std::move(face);
    template_.fontPoints = points;
    // An empty face drops the dialog's own font and brings back the inherited one.
    ownFont_ = !template_.fontName.empty();
}

void CDynDialogEx::AddDlgControl(kit::ControlTemplate control) {
    template_.controls.push_back(std::move(control));
}

void CDynDialogEx::AddDlgControl(kit::ControlKind kind, std::string caption, unsigned styles,
                                 kit::Rect rect, int id) {
    AddDlgControl(kit::MakeControl(id, kind, std::move(caption), rect, styles));
}

kit::DialogTemplate CDynDialogEx::BuildTemplate() const {
    kit::DialogTemplate t = template_;
    if (ownFont_) return t;
    // Face and size are taken together from the same window: if the owner names no font but its
    // parent has "System" at 10 points, the dialog gets "System" at 10.
    for (const kit::Dialog* d = owner_; d != nullptr; d = d->Parent()) {
        if (!d->Template().fontName.empty()) {
            t.fontName = d->Template().fontName;
            t.fontPoints = d->Template().fontPoints;
            return t;
        }
    }
    t.fontName = kFallbackFont;
    t.fontPoints = kFallbackPoints;
    return t;
}

int CDynDialogEx::DoModal() {
    // Assigning window_ destroys the dialog of the previous run, so a pointer obtained earlier
    // from Window() must not be used after this. The init handler is copied and stays available
    // for the next run.
    window_ = std::make_unique<AssembledDialog>(host_, BuildTemplate(), owner_, onInit_);
    return window_->DoModal();
}

}  // namespace widgets::Property
