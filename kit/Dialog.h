#pragma once
// A dialog window: controls built from a template, data exchange, handler tables, window
// timers, messages and message boxes. Every window of the tool derives from it.

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/Control.h"
#include "kit/DataExchange.h"
#include "kit/Template.h"
#include "kit/Types.h"

namespace kit {

class Host;

// DropDown: a drop-down list is about to show its items (the moment to bring them up to date).
enum class Notify { Command, SelChange, EditChange, DropDown };

// A row of a dialog's handler table: a notification of a control and the member that handles it.
template <class D>
struct Route {
    Notify notify;
    int id;
    void (D::*handler)();
};

// A row of a dialog's message table.
template <class D>
struct MessageRoute {
    unsigned message;
    LResult (D::*handler)(WParam, LParam);
};

// Told about every change of an open dialog, so that a view can follow it.
class DialogObserver {
  public:
    virtual ~DialogObserver() = default;
    virtual void ControlChanged(const Control& control) = 0;
    virtual void TitleChanged(const std::string& title) = 0;
    // The window's height changed (dialog units); its width and top edge stay.
    virtual void HeightChanged(int /*heightUnits*/) {}
};

class Dialog {
  public:
    Dialog(Host& host, DialogTemplate dialogTemplate, Dialog* parent = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Builds the controls from the template, shows the fields and runs OnInitDialog.
    void Create();
    // Runs the dialog modally through the host; returns the value given to EndDialog.
    int DoModal();
    // Ends the window: stops its timers and drops its posted messages; a modal loop returns.
    void EndDialog(int result);
    bool HasWindow() const { return created_ && !ended_; }
    int Result() const { return result_; }

    Host& host() const { return host_; }
    Dialog* Parent() const { return parent_; }
    const DialogTemplate& Template() const { return template_; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    // The window's height in dialog units: the template's until changed. Controls lying wholly
    // below the bottom edge cannot be reached (User* input refuses them) until it grows again.
    int WindowHeight() const { return height_; }
    void SetWindowHeight(int dialogUnits);

    // Controls by id. An id the template lacks is a programming error (std::out_of_range).
    bool HasControl(int id) const { return index_.count(id) != 0; }
    const Control& control(int id) const;
    const std::vector<Control>& Controls() const { return controls_; }

    std::string Text(int id) const { return control(id).text; }
    void SetText(int id, std::string text);
    void Enable(int id, bool on);
    bool IsEnabled(int id) const { return control(id).enabled; }
    void Show(int id, bool on);
    bool IsVisible(int id) const { return control(id).visible; }
    int Check(int id) const { return control(id).check; }
    void SetCheck(int id, int state);

    // Lists (drop-down and list box). AddItem returns the new item's index.
    int AddItem(int id, std::string item);
    void DeleteItem(int id, int index);
    void ClearItems(int id);
    int ItemCount(int id) const { return static_cast<int>(control(id).items.size()); }
    std::string Item(int id, int index) const;
    int Selection(int id) const { return control(id).selection; }
    // Selects `index` (-1 clears); an index out of range clears the selection.
    void Select(int id, int index);
    // The selected item's text, empty when nothing is selected.
    std::string SelectedText(int id) const;

    // Gives custom control `id` its model (after Create: the window's controls exist then).
    // The model's repaint requests reach the observer as changes of the control.
    void AttachCustom(int id, std::shared_ptr<CustomModel> model);
    // The model of custom control `id` as `M`, or null when none of that type is attached.
    template <class M>
    M* CustomAs(int id) const {
        return dynamic_cast<M*>(control(id).model.get());
    }

    // Progress bars.
    void SetRange(int id, int low, int high);
    void SetPosition(int id, int position);

    // true: controls into fields (fails on a non-number, after the validation message);
    // false: fields into controls.
    bool UpdateData(bool saveAndValidate);
    // Controls into fields without the validation message; false when a field fails.
    bool UpdateDataSilently();

    // Window timer `id`: setting it again restarts it. Only while the window exists.
    void SetTimer(int id, unsigned ms);
    void KillTimer(int id);

    // Synchronous message; from another thread the caller waits for the user-interface thread.
    LResult SendMessage(unsigned message, WParam w = 0, LParam l = 0);
    // Queued message, handled after the current handler returns.
    void PostMessage(unsigned message, WParam w = 0, LParam l = 0);

    // A message box owned by this window; an empty caption gives the default caption.
    int MessageBox(const std::string& text, const std::string& caption = {},
                   unsigned type = box::kOk);

    // Input as a person gives it, from views and scripts. Each returns false and does
    // nothing when the control is hidden or disabled or the window does not exist.
    bool UserClick(int id);                   // button, check box (toggles), radio (selects)
    bool UserEdit(int id, std::string text);  // edit text, then the edit-change handler
    bool UserSelect(int id, int index);       // list selection, then the selection handler
    bool UserDropDown(int id);                // a drop-down list opened, before it shows
    void UserOk();                            // Enter
    void UserCancel();                        // Esc or the close box

    // Entry points for hosts.
    void DispatchTimer(int id);
    LResult DispatchMessage(unsigned message, WParam w, LParam l);

    // The background a view paints `control` with, text background included, each time it
    // draws it; nothing: the view's own. A dialog that colours its controls by their state
    // answers from the control as it stands.
    virtual std::optional<Colour> ControlColour(const Control& /*control*/) const {
        return std::nullopt;
    }

    void SetObserver(DialogObserver* observer) { observer_ = observer; }
    // Told about every change of a control besides the observer (scripts waiting for a text).
    void SetWatcher(std::function<void(const Control&)> watcher) { watcher_ = std::move(watcher); }

  protected:
    virtual void OnInitDialog() {}
    virtual void DoDataExchange(DataExchange&) {}
    virtual void OnTimer(int) {}
    virtual void OnOK();      // UpdateData(true), then EndDialog(kIdOk)
    virtual void OnCancel();  // EndDialog(kIdCancel)
    // Every change of a control, by the user or by code, after the observer has been told.
    virtual void OnControlChanged(const Control& /*control*/) {}

    // One handler for a notification of control `id`; a later one for the same pair replaces it.
    void AddHandler(Notify notify, int id, std::function<void()> handler) {
        handlers_[{notify, id}] = std::move(handler);
    }

    template <class D>
    void AddRoutes(D& self, std::initializer_list<Route<D>> table) {
        for (const Route<D>& r : table) {
            auto handler = r.handler;
            handlers_[{r.notify, r.id}] = [&self, handler] { (self.*handler)(); };
        }
    }
    template <class D>
    void AddMessageRoutes(D& self, std::initializer_list<MessageRoute<D>> table) {
        for (const MessageRoute<D>& r : table) {
            auto handler = r.handler;
            messages_[r.message] = [&self, handler](WParam w, LParam l) {
                return (self.*handler)(w, l);
            };
        }
    }

  private:
    Control& Mutable(int id);
    void DetachModels();
    void Changed(const Control& c);
    void RouteNotify(Notify notify, int id);
    bool Exchange(bool saving, bool quiet);
    bool Usable(int id) const;
    void SelectRadio(int id);

    Host& host_;
    DialogTemplate template_;
    Dialog* parent_;
    std::string title_;
    std::vector<Control> controls_;
    std::map<int, std::size_t> index_;
    std::map<std::pair<Notify, int>, std::function<void()>> handlers_;
    std::map<unsigned, std::function<LResult(WParam, LParam)>> messages_;
    DialogObserver* observer_ = nullptr;
    std::function<void(const Control&)> watcher_;
    bool created_ = false;
    bool ended_ = false;
    bool exchanging_ = false;
    int result_ = 0;
    int height_;
};

}  // namespace kit
