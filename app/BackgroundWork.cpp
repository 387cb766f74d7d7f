#include "app/BackgroundWork.h"

#include "app/MainWindowIds.h"
#include "kit/Host.h"

namespace app {
namespace {

constexpr unsigned kPollMs = 50;

}  // namespace

BackgroundWork::BackgroundWork(kit::Dialog& window, std::string& status, std::vector<int> buttons,
                               std::string waitingText)
    : window_(window),
      status_(status),
      buttons_(std::move(buttons)),
      waitingText_(std::move(waitingText)) {}

BackgroundWork::~BackgroundWork() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundWork::Start(Job job) {
    if (window_.host().BackgroundInline()) {
        job.work();
        job.answer();
        return;
    }
    waiting_.push_back(std::move(job));
    if (!running_) {
        Launch();
    } else {
        UpdateWaiting();
    }
}

void BackgroundWork::Launch() {
    running_ = std::move(waiting_.front());
    waiting_.pop_front();
    UpdateWaiting();
    finished_ = false;
    thread_ = std::thread([this, work = std::move(running_->work)] {
        work();
        finished_.store(true, std::memory_order_release);
    });
    window_.SetTimer(timer::kBackgroundPoll, kPollMs);
}

void BackgroundWork::Poll() {
    if (!running_) return;
    if (!finished_.load(std::memory_order_acquire)) {
        // The link's answers go on writing the status line; the wait shows again at once.
        if (showing_ && status_ != waitingText_) ShowStatus(waitingText_);
        return;
    }
    thread_.join();
    window_.KillTimer(timer::kBackgroundPoll);
    const Job done = std::move(*running_);
    running_.reset();
    UpdateWaiting();
    done.answer();
    if (!running_ && !waiting_.empty()) Launch();
}

// The wait shows while a call the user asked for runs or waits its turn behind a quiet one.
void BackgroundWork::UpdateWaiting() {
    bool wanted = running_ && !running_->quiet;
    for (const Job& job : waiting_) wanted = wanted || (running_ && !job.quiet);
    if (wanted == showing_) return;
    showing_ = wanted;
    ShowWaiting(wanted);
}

// The buttons go back to what they were; the status line to what it showed before the call,
// unless something else was shown there since.
void BackgroundWork::ShowWaiting(bool waiting) {
    window_.host().SetBusyCursor(waiting);
    if (waiting) {
        wasEnabled_.clear();
        for (const int button : buttons_) {
            wasEnabled_.push_back(window_.IsEnabled(button));
            window_.Enable(button, false);
        }
        statusBefore_ = status_;
    } else {
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            window_.Enable(buttons_[i], wasEnabled_[i]);
    }
    if (waiting) {
        ShowStatus(waitingText_);
    } else if (status_ == waitingText_) {
        ShowStatus(statusBefore_);
    }
}

void BackgroundWork::ShowStatus(const std::string& text) {
    status_ = text;
    window_.SetText(id::kStatusLine, text);
}

}  // namespace app
