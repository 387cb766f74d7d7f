/*
 * Keeps a dialog's controls as plain records and turns changes to them into calls. A setter finds
 * the record through the id index, writes it, and Changed then tells the observer, the watcher and
 * the dialog's own hook. User input first passes Usable, then goes through the same setters and on
 * to RouteNotify, which looks up the handler table. Create fills the controls and the index, so
 * calls by id come after it. created_ and ended_ together decide whether input, timer ticks and
 * notifications still get through.
 */
#include "kit/Dialog.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "kit/Host.h"

namespace kit {

Dialog::Dialog(Host& host, DialogTemplate dialogTemplate, Dialog* parent)
    : host_(host),
      template_(std::move(dialogTemplate)),
      parent_(parent),
      title_(template_.caption),
      height_(template_.height) {}

// Models are shared and may outlive the dialog, so their repaint handlers, which capture this, are
// cleared first. Forget then drops the host's timers and tasks that still point here.
Dialog::~Dialog() {
    DetachModels();
    host_.Forget(*this);
}

void Dialog::DetachModels() {
    for (Control& c : controls_) {
        if (c.model) c.model->SetRepaintHandler(nullptr);
    }
}

// May run again on the same object: the old models are detached before their controls go, and
// title, height and result start afresh. The handler and message tables are kept.
void Dialog::Create() {
    DetachModels();
    controls_.clear();
    index_.clear();
    for (const ControlTemplate& t : template_.controls) {
        // The size before the append is the new control's position. Controls with a negative id
        // stay in the list but cannot be reached by id.
        if (t.id >= 0) index_[t.id] = controls_.size();
        controls_.emplace_back(t);
    }
    title_ = template_.caption;
    height_ = template_.height;
    created_ = true;
    ended_ = false;
    result_ = 0;
    // The window already counts as existing here, and the fields are shown first, so OnInitDialog
    // finds filled controls and can start timers.
    UpdateData(false);
    OnInitDialog();
}

int Dialog::DoModal() {
    return host_.RunModal(*this);
}

// Only the first call counts; a later one cannot change the result. ended_ is set before the host
// is told, so HasWindow is already false when a modal loop is released.
void Dialog::EndDialog(int result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
    host_.Forget(*this);
    host_.DialogEnded(*this);
}

void Dialog::SetWindowHeight(int dialogUnits) {
    if (dialogUnits == height_) return;
    height_ = dialogUnits;
    if (observer_ != nullptr) observer_->HeightChanged(height_);
}

void Dialog::SetTitle(std::string title) {
    title_ = std::move(title);
    if (observer_ != nullptr) observer_->TitleChanged(title_);
}

const Control& Dialog::control(int id) const {
    const auto it = index_.find(id);
    if (it == index_.end()) {
        throw std::out_of_range("dialog " + std::to_string(template_.id) + " has no control " +
                                std::to_string(id));
    }
    return controls_[it->second];
}

Control& Dialog::Mutable(int id) {
    // The const cast only reuses the checked lookup; the controls themselves are not const, so
    // writing to them is allowed.
    return const_cast<Control&>(std::as_const(*this).control(id));
}

void Dialog::Changed(const Control& c) {
    if (observer_ != nullptr) observer_->ControlChanged(c);
    if (watcher_) watcher_(c);
    OnControlChanged(c);
}

void Dialog::SetText(int id, std::string text) {
    Control& c = Mutable(id);
    // An equal text stops here, so an edit handler that writes back the same text does not call
    // itself again.
    if (c.text == text) return;
    c.text = std::move(text);
    Changed(c);
    // An edit control tells its dialog about every change of its text, also one made by code.
    if (c.kind == ControlKind::Edit || c.kind == ControlKind::RichEdit) {
        RouteNotify(Notify::EditChange, id);
    }
}

void Dialog::Enable(int id, bool on) {
    Control& c = Mutable(id);
    if (c.enabled == on) return;
    c.enabled = on;
    Changed(c);
}

void Dialog::Show(int id, bool on) {
    Control& c = Mutable(id);
    if (c.visible == on) return;
    c.visible = on;
    Changed(c);
}

void Dialog::SetCheck(int id, int state) {
    Control& c = Mutable(id);
    if (c.check == state) return;
    c.check = state;
    Changed(c);
}

int Dialog::AddItem(int id, std::string item) {
    Control& c = Mutable(id);
    auto at = c.items.end();
    // The search relies on the list being in order already; an item equal to others goes after
    // them.
    if (c.HasStyle(style::kSorted)) at = std::upper_bound(c.items.begin(), c.items.end(), item);
    const auto index = static_cast<int>(at - c.items.begin());
    c.items.insert(at, std::move(item));
    // Keeps the same item selected: with the second item (1) selected, an insertion at 0 or 1
    // moves the selection to 2. With no selection, -1 is below any index and stays.
    if (c.selection >= index) ++c.selection;
    Changed(c);
    return index;
}

void Dialog::DeleteItem(int id, int index) {
    Control& c = Mutable(id);
    if (index < 0 || index >= static_cast<int>(c.items.size())) return;
    c.items.erase(c.items.begin() + index);
    // Deleting the selected item clears the selection. Deleting one above it moves the index down,
    // so 3 becomes 2 when item 1 goes.
    if (c.selection == index) {
        c.selection = -1;
    } else if (c.selection > index) {
        --c.selection;
    }
    Changed(c);
}

void Dialog::ClearItems(int id) {
    Control& c = Mutable(id);
    c.items.clear();
    c.selection = -1;
    Changed(c);
}

std::string Dialog::Item(int id, int index) const {
    const Control& c = control(id);
    if (index < 0 || index >= static_cast<int>(c.items.size())) return {};
    return c.items[static_cast<std::size_t>(index)];
}

// Runs no selection handler; UserSelect adds that for input by a person.
void Dialog::Select(int id, int index) {
    Control& c = Mutable(id);
    if (index < 0 || index >= static_cast<int>(c.items.size())) index = -1;
    if (c.selection == index) return;
    c.selection = index;
    Changed(c);
}

std::string Dialog::SelectedText(int id) const {
    return Item(id, Selection(id));
}

void Dialog::AttachCustom(int id, std::shared_ptr<CustomModel> model) {
    Control& c = Mutable(id);
    c.model = std::move(model);
    // The handler captures the id, not the control, and so looks the control up anew at each
    // repaint request.
    if (c.model) c.model->SetRepaintHandler([this, id] { Changed(control(id)); });
    Changed(c);
}

void Dialog::SetRange(int id, int low, int high) {
    Control& c = Mutable(id);
    c.rangeLow = low;
    c.rangeHigh = high;
    // std::clamp needs its bounds in order, so min and max let a range run backwards. Position 80
    // becomes 50 when the range changes to 0 to 50.
    c.position = std::clamp(c.position, std::min(low, high), std::max(low, high));
    Changed(c);
}

void Dialog::SetPosition(int id, int position) {
    Control& c = Mutable(id);
    position =
        std::clamp(position, std::min(c.rangeLow, c.rangeHigh), std::max(c.rangeLow, c.rangeHigh));
    // Compared after clamping: at the top of a range of 0 to 100, a request for 120 changes
    // nothing and tells nobody.
    if (c.position == position) return;
    c.position = position;
    Changed(c);
}

bool Dialog::UpdateData(bool saveAndValidate) {
    return Exchange(saveAndValidate, false);
}

bool Dialog::UpdateDataSilently() {
    return Exchange(true, true);
}

bool Dialog::Exchange(bool saving, bool quiet) {
    // Controls changed by the transfer notify nobody, as the framework this replaces does:
    // a handler must not run halfway through a transfer.
    const bool outer = !exchanging_;
    // The flag holds back RouteNotify only; Changed still reaches the observer and the watcher. A
    // nested transfer leaves the flag set, so handlers stay quiet until the outermost one is done.
    exchanging_ = true;
    DataExchange dx(*this, saving, quiet);
    DoDataExchange(dx);
    if (outer) exchanging_ = false;
    return !dx.Failed();
}

void Dialog::SetTimer(int id, unsigned ms) {
    if (HasWindow()) host_.SetTimer(*this, id, ms);
}

void Dialog::KillTimer(int id) {
    host_.KillTimer(*this, id);
}

LResult Dialog::SendMessage(unsigned message, WParam w, LParam l) {
    if (host_.OnUiThread()) return DispatchMessage(message, w, l);
    return host_.Send([this, message, w, l] { return DispatchMessage(message, w, l); });
}

void Dialog::PostMessage(unsigned message, WParam w, LParam l) {
    // Passing this as the target lets Forget drop the message when the window ends.
    host_.Post(
        this, [this, message, w, l] { DispatchMessage(message, w, l); }, 0);
}

int Dialog::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    return host_.ShowMessageBox(this, text, caption.empty() ? kDefaultCaption : caption, type);
}

bool Dialog::Usable(int id) const {
    if (!HasWindow() || !HasControl(id)) return false;
    const Control& c = control(id);
    // A window shrunk below its template's height hides what lies under its bottom edge.
    const bool reachable = height_ >= template_.height || c.rect.y < height_;
    return c.visible && c.enabled && reachable;
}

// The check state changes before the handler runs, so the handler reads the new one. The result is
// true for a usable control even if no handler is registered.
bool Dialog::UserClick(int id) {
    if (!Usable(id)) return false;
    Control& c = Mutable(id);
    if (c.kind == ControlKind::CheckBox) {
        SetCheck(id, c.check == 0 ? 1 : 0);
    } else if (c.kind == ControlKind::Radio) {
        SelectRadio(id);
    }
    // OK and Cancel take the same path as Enter and Esc, so OnOK and OnCancel serve as defaults
    // when the table has no row for them.
    if (id == kIdOk) {
        UserOk();
    } else if (id == kIdCancel) {
        UserCancel();
    } else {
        RouteNotify(Notify::Command, id);
    }
    return true;
}

void Dialog::SelectRadio(int id) {
    // The group runs from the radio button that starts it up to the next one that starts another.
    const std::size_t at = index_.at(id);
    std::size_t first = at;
    while (first > 0 && !controls_[first].HasStyle(style::kGroup)) --first;
    // With groups starting at positions 4 and 7, a click on 6 clears 4 and 5, sets 6 and stops at
    // 7. Controls of other kinds in between are passed over.
    for (std::size_t i = first; i < controls_.size(); ++i) {
        if (i != first && controls_[i].HasStyle(style::kGroup)) break;
        if (controls_[i].kind == ControlKind::Radio && controls_[i].id >= 0) {
            SetCheck(controls_[i].id, i == at ? 1 : 0);
        }
    }
}

// Text that is already there counts as accepted, but no handler runs. Otherwise SetText itself
// sends the edit-change notification.
bool Dialog::UserEdit(int id, std::string text) {
    if (!Usable(id)) return false;
    const Control& c = control(id);
    if (c.HasStyle(style::kReadOnly)) return false;
    if (c.text == text) return true;
    SetText(id, std::move(text));
    return true;
}

bool Dialog::UserSelect(int id, int index) {
    if (!Usable(id)) return false;
    const Control& c = control(id);
    if (!c.IsList() || index < 0 || index >= static_cast<int>(c.items.size())) return false;
    Select(id, index);
    // Sent even when the chosen item was already selected, although Select then reports no change.
    RouteNotify(Notify::SelChange, id);
    return true;
}

bool Dialog::UserDropDown(int id) {
    if (!Usable(id) || control(id).kind != ControlKind::DropDown) return false;
    RouteNotify(Notify::DropDown, id);
    return true;
}

void Dialog::UserOk() {
    if (!HasWindow()) return;
    // A table row replaces OnOK entirely, so its handler must do the saving and ending itself. The
    // button need not exist or be enabled.
    if (handlers_.count({Notify::Command, kIdOk}) != 0) {
        RouteNotify(Notify::Command, kIdOk);
    } else {
        OnOK();
    }
}

void Dialog::UserCancel() {
    if (!HasWindow()) return;
    if (handlers_.count({Notify::Command, kIdCancel}) != 0) {
        RouteNotify(Notify::Command, kIdCancel);
    } else {
        OnCancel();
    }
}

void Dialog::OnOK() {
    // A failed transfer leaves the window open with the controls as they stand.
    if (UpdateData(true)) EndDialog(kIdOk);
}

void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}

void Dialog::DispatchTimer(int id) {
    // A tick delivered after the window has ended is ignored.
    if (HasWindow()) OnTimer(id);
}

LResult Dialog::DispatchMessage(unsigned message, WParam w, LParam l) {
    const auto it = messages_.find(message);
    // A message without a row in the table answers 0.
    if (it == messages_.end()) return 0;
    return it->second(w, l);
}

void Dialog::RouteNotify(Notify notify, int id) {
    if (!HasWindow() || exchanging_) return;
    const auto it = handlers_.find({notify, id});
    if (it != handlers_.end()) it->second();
}

}  // namespace kit
