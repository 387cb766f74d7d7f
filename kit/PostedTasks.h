#pragma once
// The tasks a host has been asked to run later (Host::Post), for the hosts of a real event
// loop: each kept with the time it is due, run in time order (equal times in the order they
// were posted), dropped with the dialog they are meant for. Tasks may be posted from any
// thread; they run on the user-interface thread, which the host wakes through `schedule`.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace kit {

class Dialog;

class PostedTasks {
  public:
    using Clock = std::function<std::int64_t()>;  // monotonic milliseconds
    // Asks the host to call RunDue after the given milliseconds (replacing the previous
    // request), or not at all (nullopt). Called on the user-interface thread only.
    using Schedule = std::function<void(std::optional<unsigned>)>;

    PostedTasks(Clock clock, Schedule schedule);

    // Keeps `task`, due `delayMs` from now. Any thread; the host then has its user-interface
    // thread call Reschedule (or RunDue).
    void Add(const Dialog* target, std::function<void()> task, unsigned delayMs);
    // Runs the tasks that are due and were posted before this call, in order; one posted
    // meanwhile waits for the next call, so that a task posting itself does not starve the
    // event loop. Before each task the next wake is asked for, so that a task running a modal
    // loop does not hold back the others.
    void RunDue();
    // Asks `schedule` for the earliest task's time.
    void Reschedule();
    // Drops every task meant for `d`.
    void Forget(const Dialog& d);

  private:
    struct Task {
        const Dialog* target;
        std::function<void()> run;
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, order of posting

    std::optional<std::function<void()>> TakeDue(std::int64_t now, std::uint64_t before);

    Clock clock_;
    Schedule schedule_;
    std::mutex mutex_;
    std::map<Key, Task> tasks_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace kit
