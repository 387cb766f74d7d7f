#pragma once
// The host used by tests: a virtual clock that moves only when told, timers and posted
// tasks run in time order by Advance, scripted answers for boxes, file dialogs and modal
// dialogs, and a log of every box shown.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/Answers.h"
#include "kit/Host.h"

namespace kit {

class VirtualHost final : public Host {
  public:
    // Virtual time starts at `start` (local time) with the tick count at 0.
    explicit VirtualHost(LocalTime start = {2026, 1, 5, 8, 0, 0, 1, 0});

    // Moves the clock forward by `ms`, running every due timer and posted task in time order
    // (equal times in the order they were set) and every send from another thread.
    void Advance(std::int64_t ms);
    // Runs what is due now without moving the clock.
    void RunPending() { Advance(0); }
    // Waits up to `realMs` of real time for another thread's Send, and runs it. For tests
    // that drive real threads (the serial driver) under virtual time.
    bool WaitForSend(int realMs);
    // Waits up to `realMs` of real time until a watched socket has a datagram waiting, and runs
    // the calls of every socket that has. For tests whose datagrams come from another thread or
    // process; datagrams between sockets of this process on loopback are there at once and are
    // delivered by Advance.
    bool WaitForSocket(int realMs);

    // Background work (a store call) runs on a thread of its own instead of on the spot; its
    // answer then comes with a later Advance, once the thread has finished.
    void SetBackgroundThreads(bool threads) { backgroundThreads_ = threads; }
    bool BusyCursor() const { return busyCursor_; }

    std::int64_t Now() const { return now_; }
    bool IsTimerRunning(const Dialog& d, int id) const;

    Answers& answers() { return answers_; }
    const std::vector<BoxRecord>& Boxes() const { return answers_.Boxes(); }
    // Scripts the next modal dialog: called once the dialog is created; it may click, edit,
    // Advance and end the dialog. A dialog still open afterwards ends with kIdCancel, as
    // does a modal dialog that no script was pushed for.
    void PushModal(std::function<void(Dialog&)> script) { modals_.push_back(std::move(script)); }
    // Captions of the modal dialogs run so far.
    const std::vector<std::string>& ModalLog() const { return modalLog_; }
    // File dialogs asked for so far.
    const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }

    void SetTimer(Dialog& d, int id, unsigned ms) override;
    void KillTimer(Dialog& d, int id) override;
    void Post(const Dialog* target, std::function<void()> task, unsigned delayMs) override;
    void Forget(const Dialog& d) override;
    LResult Send(const std::function<LResult()>& call) override;
    bool OnUiThread() const override { return std::this_thread::get_id() == uiThread_; }
    int ShowMessageBox(const Dialog* owner, const std::string& text, const std::string& caption,
                       unsigned type) override;
    std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) override;
    int RunModal(Dialog& d) override;
    void DialogEnded(Dialog&) override {}
    Dialog* ModalDialog() const override {
        return modalStack_.empty() ? nullptr : modalStack_.back();
    }
    // Readiness is checked, without waiting, before each timer or task that Advance runs and
    // after the last one.
    void WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) override;
    void UnwatchSocket(platform::SocketHandle socket) override { sockets_.erase(socket); }
    LocalTime LocalNow() const override;
    std::int64_t UtcMilliseconds() const override;
    std::int64_t TickMilliseconds() const override { return now_; }
    void Pause(unsigned ms) override { now_ += ms; }
    bool BackgroundInline() const override { return !backgroundThreads_; }
    void SetBusyCursor(bool busy) override { busyCursor_ = busy; }

  private:
    struct Timer {
        Dialog* dialog;
        int id;
        unsigned period;
        std::int64_t due;
        std::uint64_t order;
    };
    struct Task {
        const Dialog* target;
        std::function<void()> run;
        std::int64_t due;
        std::uint64_t order;
    };
    struct CrossSend {
        const std::function<LResult()>* call;
        LResult result = 0;
        bool done = false;
    };

    bool RunNextDue(std::int64_t limit);
    void RunCrossSends();
    // Runs the calls of the watched sockets that have datagrams waiting, until none has.
    void RunReadySockets();
    void RunOutsideWork() {
        RunCrossSends();
        RunReadySockets();
    }

    std::thread::id uiThread_;
    std::int64_t startUtcMs_;
    std::int64_t now_ = 0;
    bool backgroundThreads_ = false;
    bool busyCursor_ = false;
    std::uint64_t order_ = 0;
    std::vector<Timer> timers_;
    std::vector<Task> tasks_;
    Answers answers_;
    std::deque<std::function<void(Dialog&)>> modals_;
    std::vector<std::string> modalLog_;
    std::vector<Dialog*> modalStack_;
    std::vector<FileDialogRequest> fileRequests_;
    // Shared so that a call that unwatches its own socket is not destroyed while it runs.
    std::map<platform::SocketHandle, std::shared_ptr<std::function<void()>>> sockets_;

    std::mutex sendMutex_;
    std::condition_variable sendReady_;
    std::deque<CrossSend*> sends_;
};

}  // namespace kit
