#pragma once
// A plain real-time host without a toolkit: the virtual host's timers, posted tasks and
// scripted boxes, with its clock following the real one, messages from the driver's reader
// handled as soon as they come, and pauses that really block. It marks when the reader last
// asked the window's thread to take a message.

#include <atomic>
#include <chrono>
#include <functional>
#include <utility>

#include "kit/VirtualHost.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Milliseconds between two moments.
inline double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class RealTimeHost final : public kit::Host {
  public:
    RealTimeHost() : start_(Clock::now()) {}

    // Runs messages, timers and tasks as they fall due until `done` holds; false when
    // `limitMs` of real time ran out first.
    bool RunUntil(const std::function<bool()>& done, int limitMs);
    // When the reader last asked for a message to be taken.
    Clock::time_point LastAsk() const { return Clock::time_point(Clock::duration(lastAsk_)); }

    kit::LResult Send(const std::function<kit::LResult()>& call) override;
    void Pause(unsigned ms) override;

    void SetTimer(kit::Dialog& d, int id, unsigned ms) override { inner_.SetTimer(d, id, ms); }
    void KillTimer(kit::Dialog& d, int id) override { inner_.KillTimer(d, id); }
    void Post(const kit::Dialog* target, std::function<void()> task, unsigned delayMs) override {
        inner_.Post(target, std::move(task), delayMs);
    }
    void Forget(const kit::Dialog& d) override { inner_.Forget(d); }
    bool OnUiThread() const override { return inner_.OnUiThread(); }
    int ShowMessageBox(const kit::Dialog* owner, const std::string& text,
                       const std::string& caption, unsigned type) override {
        return inner_.ShowMessageBox(owner, text, caption, type);
    }
    std::optional<std::string> ShowFileDialog(const kit::FileDialogRequest& request) override {
        return inner_.ShowFileDialog(request);
    }
    int RunModal(kit::Dialog& d) override { return inner_.RunModal(d); }
    void DialogEnded(kit::Dialog& d) override { inner_.DialogEnded(d); }
    kit::Dialog* ModalDialog() const override { return inner_.ModalDialog(); }
    void WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) override {
        inner_.WatchSocket(socket, std::move(onReadable));
    }
    void UnwatchSocket(platform::SocketHandle socket) override { inner_.UnwatchSocket(socket); }
    kit::LocalTime LocalNow() const override { return inner_.LocalNow(); }
    std::int64_t UtcMilliseconds() const override { return inner_.UtcMilliseconds(); }
    std::int64_t TickMilliseconds() const override { return inner_.TickMilliseconds(); }

    const std::vector<kit::BoxRecord>& Boxes() const { return inner_.Boxes(); }

  private:
    // Moves the virtual clock up to the real one, running what falls due.
    void CatchUp();

    kit::VirtualHost inner_;
    Clock::time_point start_;
    std::atomic<Clock::rep> lastAsk_{0};
};

}  // namespace bench
