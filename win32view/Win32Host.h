#pragma once
// The host of the program on Windows: the system's window timers, a message-only window that
// receives posted tasks, calls from other threads and sockets' readiness (WSAAsyncSelect),
// MessageBoxW and the common file dialogs, and nested message loops for modal dialogs, in
// which every other window's timers and replies keep running. Scripted answers (kit::Answers)
// come first, so that scripts never block, and a non-interactive host answers every box with
// its default button. A headless host makes no dialog window at all: the dialogs run as
// models, and no display is needed.

#include <windows.h>

#include <cstdint>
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
#include "win32view/DialogWindow.h"

namespace win32view {

class Win32Host final : public kit::Host {
  public:
    // The constructing thread is the user-interface thread.
    explicit Win32Host(bool headless);
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    kit::Answers& answers() { return answers_; }
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    // Whether dialogs are shown to a person (not headless, not answered for a script).
    bool Interactive() const { return interactive_ && !headless_; }
    // Called with every dialog's window right after the host made it, so that a program can
    // add to it what is not part of the dialog (a keyboard shortcut).
    void SetViewCreated(std::function<void(kit::Dialog&, DialogWindow&)> created) {
        viewCreated_ = std::move(created);
    }
    // Keys of every window of the program, before the window's own: true when handled.
    void SetKeyFilter(std::function<bool(const MSG&)> filter) { keyFilter_ = std::move(filter); }
    // The open window of `d`, or null (always null when headless).
    DialogWindow* ViewOf(const kit::Dialog& d) const;
    // Ends every dialog running modally, the innermost first (the program's end).
    void EndModalDialogs();

    void SetTimer(kit::Dialog& d, int id, unsigned ms) override;
    void KillTimer(kit::Dialog& d, int id) override;
    void Post(const kit::Dialog* target, std::function<void()> task, unsigned delayMs = 0) override;
    void Forget(const kit::Dialog& d) override;
    kit::LResult Send(const std::function<kit::LResult()>& call) override;
    bool OnUiThread() const override { return std::this_thread::get_id() == uiThread_; }
    void SetBusyCursor(bool busy) override;
    int ShowMessageBox(const kit::Dialog* owner, const std::string& text,
                       const std::string& caption, unsigned type) override;
    std::optional<std::string> ShowFileDialog(const kit::FileDialogRequest& request) override;
    int RunModal(kit::Dialog& d) override;
    void DialogEnded(kit::Dialog& d) override;
    kit::Dialog* ModalDialog() const override {
        return modalStack_.empty() ? nullptr : modalStack_.back();
    }
    void WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) override;
    void UnwatchSocket(platform::SocketHandle socket) override;
    kit::LocalTime LocalNow() const override;
    std::int64_t UtcMilliseconds() const override;
    std::int64_t TickMilliseconds() const override;
    void Pause(unsigned ms) override;

  private:
    // The dialog's timer a system timer of the message window stands for.
    struct TimerUse {
        kit::Dialog* dialog = nullptr;
        int id = 0;
    };

    static LRESULT CALLBACK MessageProc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT HandleMessage(UINT message, WPARAM w, LPARAM l);
    void OnTimer(UINT_PTR timer);
    void OnSocket(WPARAM socket);
    void SchedulePosted(std::optional<unsigned> delayMs);
    void RunLoopUntilEnded(kit::Dialog& d, DialogWindow* window);
    bool PreTranslate(MSG& message);
    HWND OwnerWindow(const kit::Dialog* d) const;
    void StopTimer(UINT_PTR timer);

    const bool headless_;
    const std::thread::id uiThread_;
    HWND messageWindow_ = nullptr;
    UINT_PTR nextTimer_ = 2;  // 1 wakes the posted tasks
    std::map<UINT_PTR, TimerUse> timers_;
    std::map<std::pair<const kit::Dialog*, int>, UINT_PTR> dialogTimers_;
    kit::PostedTasks posted_;
    std::map<platform::SocketHandle, std::function<void()>> sockets_;
    std::map<const kit::Dialog*, DialogWindow*> views_;
    std::vector<kit::Dialog*> modalStack_;
    std::function<void(kit::Dialog&, DialogWindow&)> viewCreated_;
    std::function<bool(const MSG&)> keyFilter_;
    kit::Answers answers_;
    bool interactive_ = true;
    int busy_ = 0;
};

}  // namespace win32view
