#pragma once
// The instants of every transaction, as the module, the driver's reader thread and the
// user-interface thread see them, on one monotonic clock. Any thread may record.

#include <chrono>
#include <mutex>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

enum class Mark {
    ReplyWritten,    // module: the last byte of a reply is on the line
    ReaderSend,      // reader thread: asks the user-interface thread to take a message
    HandlerEntered,  // window: WM_PORT_DATA handling starts
    HandlerLeft,     // window: WM_PORT_DATA handling ends
    SendTimerFired,  // window: the send timer (timer 3) fires
    WriteQueued,     // window: the engine hands a request to the port
    RequestArrived,  // module: the first byte of a request is on the line
};

struct Event {
    Mark mark;
    Clock::time_point at;
};

class Timeline {
  public:
    // Room for `expected` events before the vector has to grow while measuring.
    explicit Timeline(std::size_t expected) { events_.reserve(expected); }

    void Record(Mark mark) {
        const Clock::time_point now = Clock::now();
        const std::lock_guard lock(mutex_);
        events_.push_back({mark, now});
    }
    // Every event recorded so far, in time order.
    std::vector<Event> Sorted() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace bench
