#pragma once
// The host of the real program: Qt timers, the Qt event loop for posted tasks and modal
// dialogs, QMessageBox and QFileDialog, and the system clocks. Scripted answers (the same
// kit::Answers the virtual host uses) come first, so that scripts and tests never block, and
// a non-interactive host answers every box with its default button.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/Answers.h"
#include "kit/Host.h"
#include "kit/PostedTasks.h"
#include "qtview/CustomControls.h"

class QObject;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace qtview {

class DialogView;

class QtHost final : public kit::Host {
  public:
    // Needs the QApplication; the constructing thread is the user-interface thread.
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    kit::Answers& answers() { return answers_; }
    // A non-interactive host shows no box or file dialog: boxes give their default button,
    // file dialogs are cancelled. Modal dialogs still run and end as their code decides.
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    bool Interactive() const { return interactive_; }
    // Scripts the next modal dialog: run once its loop is running; a dialog still open
    // afterwards ends with kIdCancel, as under the virtual host.
    void PushModal(std::function<void(kit::Dialog&)> script) {
        modals_.push_back(std::move(script));
    }
    // Custom controls of class `className` are shown by widgets from `factory`, in views
    // built from now on. The standard classes (StandardCustomFactories) are registered from
    // the start; registering one of their names again replaces its widget.
    void RegisterCustom(std::string className, CustomFactory factory);

    // Called with every dialog's window right after the host made it (modal or not), so that
    // a program can add to it what is not part of the dialog (a keyboard shortcut).
    void SetViewCreated(std::function<void(kit::Dialog&, DialogView&)> created) {
        viewCreated_ = std::move(created);
    }
    // Creates `d` and shows it as a modeless window, deleted when the dialog ends or is
    // destroyed. Null when the dialog ended while initialising.
    DialogView* Show(kit::Dialog& d);
    // The open window of `d`, or null.
    DialogView* ViewOf(const kit::Dialog& d) const;
    bool IsTimerRunning(const kit::Dialog& d, int id) const;

    void SetTimer(kit::Dialog& d, int id, unsigned ms) override;
    void KillTimer(kit::Dialog& d, int id) override;
    void Post(const kit::Dialog* target, std::function<void()> task, unsigned delayMs) override;
    void Forget(const kit::Dialog& d) override;
    kit::LResult Send(const std::function<kit::LResult()>& call) override;
    bool OnUiThread() const override { return std::this_thread::get_id() == uiThread_; }
    void SetBusyCursor(bool busy) override;
    int ShowMessageBox(const kit::Dialog* owner, const std::string& text,
                       const std::string& caption, unsigned type) override;
    std::optional<std::string> ShowFileDialog(const kit::FileDialogRequest& request) override;
    int RunModal(kit::Dialog& d) override;
    void DialogEnded(kit::Dialog& d) override;
    // Ends every dialog running modally, the innermost first (the program's end).
    void EndModalDialogs();
    kit::Dialog* ModalDialog() const override {
        return modalStack_.empty() ? nullptr : modalStack_.back();
    }
    // A QSocketNotifier per socket: readiness comes with the event loop, nothing is polled.
    void WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) override;
    void UnwatchSocket(platform::SocketHandle socket) override;
    kit::LocalTime LocalNow() const override;
    std::int64_t UtcMilliseconds() const override;
    std::int64_t TickMilliseconds() const override;
    void Pause(unsigned ms) override;

  private:
    struct OpenView {
        DialogView* view;
        bool modal;
    };

    int AnswerBox(const kit::Dialog* owner, const std::string& text, const std::string& caption,
                  unsigned type);
    QWidget* OwnerWidget(const kit::Dialog* d) const;
    void SchedulePosted(std::optional<unsigned> delayMs);
    void StartModalScript(kit::Dialog& d);
    void CloseModeless(const kit::Dialog& d);

    std::thread::id uiThread_;
    std::unique_ptr<QObject> context_;  // owns the timers; receives queued calls
    std::map<std::pair<const kit::Dialog*, int>, QTimer*> timers_;
    std::map<platform::SocketHandle, QSocketNotifier*> sockets_;
    QTimer* postedTimer_;  // wakes the posted tasks when the earliest is due
    kit::PostedTasks posted_;
    std::map<const kit::Dialog*, OpenView> views_;
    std::vector<kit::Dialog*> modalStack_;
    std::deque<std::function<void(kit::Dialog&)>> modals_;
    CustomFactories customs_;
    std::function<void(kit::Dialog&, DialogView&)> viewCreated_;
    kit::Answers answers_;
    bool interactive_ = true;
};

}  // namespace qtview
