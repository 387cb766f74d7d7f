/*
 * Runs dialogs, timers, socket callbacks and posted tasks on Qt's event loop. context_ is the
 * parent of the timers and notifiers and receives their signals and the queued calls, so the
 * callbacks run on the thread that constructed the host. Timers and views are keyed by the
 * dialog's address, and Forget drops the timers, posted tasks and modeless window held under it.
 * Boxes and file dialogs take a scripted answer first, then the non-interactive one, and only then
 * open a window.
 */
#include "qtview/QtHost.h"

#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "kit/Dialog.h"
#include "platform/Clock.h"
#include "qtview/DialogView.h"
#include "qtview/StandardDialogs.h"
#include "qtview/StandardWidgets.h"

namespace qtview {
namespace {

// A timer may be killed from its own handler, so it is deleted once its signal has returned.
void Discard(QTimer* timer) {
    timer->stop();
    timer->deleteLater();
}

// Keeps the period within 1 to INT_MAX: 0 becomes 1, since a zero QTimer would fire on every pass
// of the event loop, and 3000000000 becomes INT_MAX instead of a negative int.
int TimerPeriod(unsigned ms) {
    return static_cast<int>(std::clamp<unsigned>(ms, 1, INT_MAX));
}

}  // namespace

QtHost::QtHost()
    : uiThread_(std::this_thread::get_id()),
      context_(std::make_unique<QObject>()),
      postedTimer_(new QTimer(context_.get())),
      posted_(platform::TickMilliseconds,
              [this](std::optional<unsigned> delayMs) { SchedulePosted(delayMs); }),
      customs_(StandardCustomFactories()) {
    // One shot per wake-up: posted_ sets the next one through SchedulePosted.
    postedTimer_->setSingleShot(true);
    postedTimer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(postedTimer_, &QTimer::timeout, context_.get(), [this] { posted_.RunDue(); });
}

QtHost::~QtHost() = default;

void QtHost::RegisterCustom(std::string className, CustomFactory factory) {
    customs_[std::move(className)] = std::move(factory);
}

DialogView* QtHost::ViewOf(const kit::Dialog& d) const {
    const auto it = views_.find(&d);
    return it == views_.end() ? nullptr : it->second.view;
}

bool QtHost::IsTimerRunning(const kit::Dialog& d, int id) const {
    return timers_.count({&d, id}) != 0;
}

void QtHost::SetTimer(kit::Dialog& d, int id, unsigned ms) {
    // A new key gives a null pointer that is filled in through this reference. For a known id the
    // same timer is restarted with the new period, so one id never has two timers.
    QTimer*& timer = timers_[{&d, id}];
    if (timer == nullptr) {
        timer = new QTimer(context_.get());
        // The handler keeps the dialog's bare address, so the timer must be stopped by KillTimer
        // or Forget before the dialog is gone.
        QObject::connect(timer, &QTimer::timeout, context_.get(),
                         [dialog = &d, id] { dialog->DispatchTimer(id); });
    }
    timer->start(TimerPeriod(ms));
}

void QtHost::KillTimer(kit::Dialog& d, int id) {
    const auto it = timers_.find({&d, id});
    if (it == timers_.end()) return;
    Discard(it->second);
    timers_.erase(it);
}

void QtHost::WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) {
    // A socket has at most one notifier: watching it again replaces the earlier callback.
    UnwatchSocket(socket);
    auto* notifier =
        new QSocketNotifier(static_cast<qintptr>(socket), QSocketNotifier::Read, context_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, context_.get(),
                     [call = std::move(onReadable)] { call(); });
    sockets_[socket] = notifier;
}

void QtHost::UnwatchSocket(platform::SocketHandle socket) {
    const auto it = sockets_.find(socket);
    if (it == sockets_.end()) return;
    // The notifier may be the one whose call is running: deleted once that has returned.
    it->second->setEnabled(false);
    it->second->deleteLater();
    sockets_.erase(it);
}

void QtHost::Post(const kit::Dialog* target, std::function<void()> task, unsigned delayMs) {
    posted_.Add(target, std::move(task), delayMs);
    if (OnUiThread()) {
        posted_.Reschedule();
    } else {
        // A QTimer may only be started on its own thread, so another thread stores its task and
        // leaves the rescheduling to the event loop.
        QMetaObject::invokeMethod(
            context_.get(), [this] { posted_.Reschedule(); }, Qt::QueuedConnection);
    }
}

// No delay means that nothing is to be waited for, so the timer stops. A delay above INT_MAX is
// cut to it.
void QtHost::SchedulePosted(std::optional<unsigned> delayMs) {
    if (delayMs) {
        postedTimer_->start(static_cast<int>(std::min<unsigned>(*delayMs, INT_MAX)));
    } else {
        postedTimer_->stop();
    }
}

void QtHost::Forget(const kit::Dialog& d) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->first.first == &d) {
            Discard(it->second);
            // erase gives the next iterator, so the loop advances by itself only past entries of
            // other dialogs.
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    posted_.Forget(d);
    CloseModeless(d);
}

// A modal window stays until its loop has returned; a modeless one goes with its dialog.
void QtHost::CloseModeless(const kit::Dialog& d) {
    const auto it = views_.find(&d);
    if (it == views_.end() || it->second.modal) return;
    DialogView* view = it->second.view;
    // The entry goes before the view is detached and finished, so ViewOf no longer finds this
    // window while it closes.
    views_.erase(it);
    view->Detach();
    view->Finish(kit::kIdCancel);
}

// Qt stacks override cursors, so each call with true needs its own call with false.
void QtHost::SetBusyCursor(bool busy) {
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

kit::LResult QtHost::Send(const std::function<kit::LResult()>& call) {
    // A blocking queued call to the current thread would deadlock, so the UI thread calls
    // directly. Another thread waits until the event loop has run the call, which is why capturing
    // result by reference works.
    if (OnUiThread()) return call();
    kit::LResult result = 0;
    QMetaObject::invokeMethod(
        context_.get(), [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}

int QtHost::ShowMessageBox(const kit::Dialog* owner, const std::string& text,
                           const std::string& caption, unsigned type) {
    // The default caption is filled in before the box is answered, so the record holds the title
    // that was used.
    const std::string& title = caption.empty() ? kit::kDefaultCaption : caption;
    const int answer = AnswerBox(owner, text, title, type);
    answers_.Record({text, title, type, answer});
    return answer;
}

int QtHost::AnswerBox(const kit::Dialog* owner, const std::string& text, const std::string& caption,
                      unsigned type) {
    if (const std::optional<int> scripted = answers_.TakeBox()) return *scripted;
    if (!interactive_) return kit::Answers::DefaultButton(type);
    return ExecMessageBox(OwnerWidget(owner), text, caption, type);
}

std::optional<std::string> QtHost::ShowFileDialog(const kit::FileDialogRequest& request) {
    if (auto scripted = answers_.TakeFile()) return *scripted;
    if (!interactive_) return std::nullopt;
    return ExecFileDialog(OwnerWidget(request.owner), request);
}

// The nearest window of `d` or of its parents.
QWidget* QtHost::OwnerWidget(const kit::Dialog* d) const {
    for (; d != nullptr; d = d->Parent()) {
        if (DialogView* view = ViewOf(*d)) return view;
    }
    return nullptr;
}

DialogView* QtHost::Show(kit::Dialog& d) {
    d.Create();
    if (!d.HasWindow()) return nullptr;
    auto* view = new DialogView(d, customs_, OwnerWidget(d.Parent()));
    view->setAttribute(Qt::WA_DeleteOnClose);
    // Entered before viewCreated_ runs, so the callback can already find the window with ViewOf.
    views_[&d] = {view, false};
    if (viewCreated_) viewCreated_(d, *view);
    // The view deletes itself on closing, and its entry must follow. The pointer is compared
    // because the dialog may have been shown again by then, and the entry of the newer view must
    // stay.
    QObject::connect(view, &QObject::destroyed, context_.get(), [this, key = &d, view] {
        const auto it = views_.find(key);
        if (it != views_.end() && it->second.view == view) views_.erase(it);
    });
    view->show();
    return view;
}

int QtHost::RunModal(kit::Dialog& d) {
    d.Create();
    // The dialog may end while it is being created; its result is then returned without a window
    // or a loop.
    if (!d.HasWindow()) return d.Result();
    DialogView view(d, customs_, OwnerWidget(d.Parent()));
    views_[&d] = {&view, true};
    if (viewCreated_) viewCreated_(d, view);
    modalStack_.push_back(&d);
    // Posted before exec, which blocks until the dialog ends; the script then runs from inside
    // that loop.
    StartModalScript(d);
    view.exec();
    modalStack_.pop_back();
    // Removed before the EndDialog below, so that a DialogEnded call finds no view and does not
    // finish a loop that has already returned.
    views_.erase(&d);
    // Only Finish ends the loop, unless Qt hid the window on its own: the model follows.
    if (d.HasWindow()) d.EndDialog(kit::kIdCancel);
    return d.Result();
}

void QtHost::EndModalDialogs() {
    // Works on a copy, because modalStack_ may change while dialogs end. Those without a window
    // have already ended and are skipped.
    const std::vector<kit::Dialog*> running = modalStack_;
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if ((*it)->HasWindow()) (*it)->EndDialog(kit::kIdCancel);
    }
}

// Each modal dialog uses up one script, in the order they were pushed. The task is posted with the
// dialog as its target, so Forget covers it as well.
void QtHost::StartModalScript(kit::Dialog& d) {
    if (modals_.empty()) return;
    Post(
        &d,
        [&d, script = std::move(modals_.front())] {
            script(d);
            if (d.HasWindow()) d.EndDialog(kit::kIdCancel);
        },
        0);
    modals_.pop_front();
}

void QtHost::DialogEnded(kit::Dialog& d) {
    // A dialog that ends while it is being created has no view yet, and nothing is done here.
    if (DialogView* view = ViewOf(d)) view->Finish(d.Result());
}

kit::LocalTime QtHost::LocalNow() const {
    return platform::LocalNow();
}

std::int64_t QtHost::UtcMilliseconds() const {
    return platform::UtcMilliseconds();
}

std::int64_t QtHost::TickMilliseconds() const {
    return platform::TickMilliseconds();
}

// Blocks the calling thread; on the UI thread no timers, posted tasks or input are handled
// meanwhile.
void QtHost::Pause(unsigned ms) {
    QThread::msleep(ms);
}

}  // namespace qtview
