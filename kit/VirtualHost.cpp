/*
 * Runs dialogs, timers, posted tasks, cross-thread calls and socket callbacks against a simulated
 * clock, kept as milliseconds since a fixed start. Advance is the main loop: it first serves
 * waiting sends and readable sockets, then RunNextDue moves the clock to the earliest timer or
 * task and calls it, and so on up to the limit. SetTimer, Post and the re-arming of a timer draw
 * from one counter, order_, so timers and tasks with equal times can be compared. The queue of
 * sends is guarded by sendMutex_; timers, tasks and sockets have no lock.
 */
#include "kit/VirtualHost.h"

#include <algorithm>
#include <chrono>

#include "kit/Dialog.h"

namespace kit {
namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::sys_days;

// The fields are counted as if they were UTC, with no time zone or daylight saving. The weekday is
// ignored here and worked out again by FromMilliseconds.
std::int64_t ToMilliseconds(const LocalTime& t) {
    const sys_days day = std::chrono::year{t.year} / t.month / t.day;
    const auto sinceEpoch = day.time_since_epoch() + std::chrono::hours{t.hour} +
                            std::chrono::minutes{t.minute} + std::chrono::seconds{t.second} +
                            milliseconds{t.millisecond};
    return std::chrono::duration_cast<milliseconds>(sinceEpoch).count();
}

LocalTime FromMilliseconds(std::int64_t ms) {
    const std::chrono::sys_time<milliseconds> at{milliseconds{ms}};
    // floor rounds towards the past, so the time of day is never negative: -1 ms gives
    // 23:59:59.999 on 1969-12-31, where truncation would give 1970-01-01.
    const sys_days day = std::chrono::floor<days>(at);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss clock{at - day};
    LocalTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(clock.hours().count());
    t.minute = static_cast<int>(clock.minutes().count());
    t.second = static_cast<int>(clock.seconds().count());
    t.millisecond = static_cast<int>(clock.subseconds().count());
    t.weekday = static_cast<int>(std::chrono::weekday{day}.c_encoding());
    return t;
}

}  // namespace

VirtualHost::VirtualHost(LocalTime start)
    : uiThread_(std::this_thread::get_id()), startUtcMs_(ToMilliseconds(start)) {}

void VirtualHost::Advance(std::int64_t ms) {
    const std::int64_t limit = now_ + std::max<std::int64_t>(ms, 0);
    RunOutsideWork();
    while (RunNextDue(limit)) RunOutsideWork();
    // Lands on the limit even when nothing was due. The maximum matters when a callback has moved
    // the clock past the limit itself, through Pause or a nested Advance.
    now_ = std::max(now_, limit);
}

bool VirtualHost::RunNextDue(std::int64_t limit) {
    // The earliest due task or timer; ties go to whichever was set first.
    auto task = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    auto timer =
        std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    const bool haveTask = task != tasks_.end() && task->due <= limit;
    const bool haveTimer = timer != timers_.end() && timer->due <= limit;
    if (!haveTask && !haveTimer) return false;
    const bool taskFirst = haveTask && (!haveTimer || task->due < timer->due ||
                                        (task->due == timer->due && task->order < timer->order));
    if (taskFirst) {
        // After a Pause an entry can be overdue; the maximum keeps the clock from stepping back to
        // its due time.
        now_ = std::max(now_, task->due);
        // The task leaves the list before it runs, because it may call Post or Forget, which
        // change tasks_ and would invalidate the iterator.
        std::function<void()> run = std::move(task->run);
        tasks_.erase(task);
        run();
    } else {
        now_ = std::max(now_, timer->due);
        Dialog* dialog = timer->dialog;
        const int id = timer->id;
        // Re-armed before the dispatch, so that the handler can still kill or reset its own timer.
        // The next time counts from the clock, not from the missed due time: a 100 ms timer due at
        // 100 but reached at 350 runs once and is next due at 450.
        timer->due = now_ + timer->period;
        timer->order = order_++;
        dialog->DispatchTimer(id);
    }
    return true;
}

void VirtualHost::SetTimer(Dialog& d, int id, unsigned ms) {
    // A period of 0 would leave the timer due at once after each run, and Advance would never
    // reach its end.
    const unsigned period = std::max(ms, 1U);
    for (Timer& t : timers_) {
        // A dialog and id name one timer, so setting it again restarts its countdown instead of
        // adding a second.
        if (t.dialog == &d && t.id == id) {
            t.period = period;
            t.due = now_ + period;
            t.order = order_++;
            return;
        }
    }
    timers_.push_back({&d, id, period, now_ + period, order_++});
}

void VirtualHost::KillTimer(Dialog& d, int id) {
    std::erase_if(timers_, [&](const Timer& t) { return t.dialog == &d && t.id == id; });
}

bool VirtualHost::IsTimerRunning(const Dialog& d, int id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.dialog == &d && t.id == id; });
}

void VirtualHost::Post(const Dialog* target, std::function<void()> task, unsigned delayMs) {
    // A task posted from a callback still runs in the same Advance if it falls within the limit.
    tasks_.push_back({target, std::move(task), now_ + delayMs, order_++});
}

// Timers and tasks hold plain pointers to the dialog, so its entries must go before it is
// destroyed. Tasks posted with a null target stay.
void VirtualHost::Forget(const Dialog& d) {
    std::erase_if(timers_, [&](const Timer& t) { return t.dialog == &d; });
    std::erase_if(tasks_, [&](const Task& t) { return t.target == &d; });
}

LResult VirtualHost::Send(const std::function<LResult()>& call) {
    // The UI thread calls directly; if it queued the call it would wait for itself.
    if (OnUiThread()) return call();
    CrossSend send{&call};
    std::unique_lock lock(sendMutex_);
    // The queue points into this stack frame, which stays valid because the caller blocks until
    // done is set.
    sends_.push_back(&send);
    // One condition variable serves both WaitForSend and the blocked senders, hence notify_all and
    // a predicate in each wait.
    sendReady_.notify_all();
    sendReady_.wait(lock, [&] { return send.done; });
    return send.result;
}

void VirtualHost::RunCrossSends() {
    std::unique_lock lock(sendMutex_);
    while (!sends_.empty()) {
        CrossSend* send = sends_.front();
        sends_.pop_front();
        // The lock is released during the call so that other threads can queue more sends, which
        // the loop then picks up. Result and done are written under the lock again; the sender may
        // return once it is released, so the entry must not be touched after that.
        lock.unlock();
        const LResult result = (*send->call)();
        lock.lock();
        send->result = result;
        send->done = true;
        sendReady_.notify_all();
    }
}

bool VirtualHost::WaitForSend(int realMs) {
    {
        std::unique_lock lock(sendMutex_);
        if (!sendReady_.wait_for(lock, milliseconds{realMs}, [&] { return !sends_.empty(); })) {
            return false;
        }
    }
    // The wait's lock has to be gone by now, as RunCrossSends takes the same non-recursive mutex.
    RunCrossSends();
    return true;
}

void VirtualHost::WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) {
    sockets_[socket] = std::make_shared<std::function<void()>>(std::move(onReadable));
}

void VirtualHost::RunReadySockets() {
    // A call that never takes its datagram would keep its socket ready for ever; the bound
    // ends such a loop instead of hanging the test.
    constexpr int kMostRounds = 10'000;
    for (int round = 0; round < kMostRounds && !sockets_.empty(); ++round) {
        // Rebuilt in each round, since the calls may watch or unwatch sockets.
        std::vector<platform::SocketHandle> watched;
        for (const auto& entry : sockets_) watched.push_back(entry.first);
        const std::vector<platform::SocketHandle> ready = platform::WaitReadable(watched, 0);
        if (ready.empty()) return;
        for (const platform::SocketHandle socket : ready) {
            const auto found = sockets_.find(socket);
            if (found == sockets_.end()) continue;  // unwatched by an earlier call
            const std::shared_ptr<std::function<void()>> call = found->second;
            (*call)();
        }
    }
}

bool VirtualHost::WaitForSocket(int realMs) {
    std::vector<platform::SocketHandle> watched;
    for (const auto& entry : sockets_) watched.push_back(entry.first);
    if (platform::WaitReadable(watched, realMs).empty()) return false;
    RunReadySockets();
    return true;
}

int VirtualHost::ShowMessageBox(const Dialog*, const std::string& text, const std::string& caption,
                                unsigned type) {
    // A scripted answer wins; without one the box is answered with the default button of its type.
    const int answer = answers_.TakeBox().value_or(Answers::DefaultButton(type));
    answers_.Record({text, caption, type, answer});
    return answer;
}

std::optional<std::string> VirtualHost::ShowFileDialog(const FileDialogRequest& request) {
    fileRequests_.push_back(request);
    // The outer optional tells whether an answer was scripted, the inner one whether a file was
    // chosen; with no script the caller gets nullopt.
    return answers_.TakeFile().value_or(std::nullopt);
}

int VirtualHost::RunModal(Dialog& d) {
    modalLog_.push_back(d.Template().caption);
    d.Create();
    modalStack_.push_back(&d);
    if (!modals_.empty()) {
        std::function<void(Dialog&)> script = std::move(modals_.front());
        // Taken off the queue before it runs, so a modal dialog opened inside the script gets the
        // next script. A dialog that already ended during Create still uses up its script.
        modals_.pop_front();
        if (d.HasWindow()) script(d);
    }
    if (d.HasWindow()) d.EndDialog(kIdCancel);
    modalStack_.pop_back();
    return d.Result();
}

LocalTime VirtualHost::LocalNow() const {
    return FromMilliseconds(startUtcMs_ + now_);
}

// Shares its start with LocalNow, so local time and UTC coincide under this host.
std::int64_t VirtualHost::UtcMilliseconds() const {
    return startUtcMs_ + now_;
}

}  // namespace kit
