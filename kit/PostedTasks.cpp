/*
 * Holds tasks in a map sorted by due time and posting number, so the earliest is at the front. The
 * mutex guards the map and the counter, and is released before a task or the schedule callback
 * runs, so both may post or forget tasks.
 */
#include "kit/PostedTasks.h"

#include <algorithm>
#include <climits>

namespace kit {

PostedTasks::PostedTasks(Clock clock, Schedule schedule)
    : clock_(std::move(clock)), schedule_(std::move(schedule)) {}

void PostedTasks::Add(const Dialog* target, std::function<void()> task, unsigned delayMs) {
    const std::int64_t due = clock_() + delayMs;
    const std::lock_guard lock(mutex_);
    tasks_.emplace(Key{due, nextOrder_++}, Task{target, std::move(task)});
}

void PostedTasks::RunDue() {
    std::uint64_t before = 0;
    {
        const std::lock_guard lock(mutex_);
        // Tasks posted from here on get this number or higher, and TakeDue passes over them.
        before = nextOrder_;
    }
    while (std::optional<std::function<void()>> run = TakeDue(clock_(), before)) {
        Reschedule();
        (*run)();
    }
    Reschedule();
}

std::optional<std::function<void()>> PostedTasks::TakeDue(std::int64_t now, std::uint64_t before) {
    const std::lock_guard lock(mutex_);
    for (auto it = tasks_.begin(); it != tasks_.end() && it->first.first <= now; ++it) {
        if (it->first.second >= before) continue;
        // Moved out before the erase, which destroys the entry.
        std::function<void()> run = std::move(it->second.run);
        tasks_.erase(it);
        return run;
    }
    return std::nullopt;
}

void PostedTasks::Reschedule() {
    std::optional<unsigned> delay;
    {
        const std::lock_guard lock(mutex_);
        if (!tasks_.empty()) {
            const std::int64_t wait = tasks_.begin()->first.first - clock_();
            // An overdue task gives a negative wait, which becomes 0.
            delay = static_cast<unsigned>(std::clamp<std::int64_t>(wait, 0, INT_MAX));
        }
    }
    schedule_(delay);
}

void PostedTasks::Forget(const Dialog& d) {
    const std::lock_guard lock(mutex_);
    std::erase_if(tasks_, [&](const auto& entry) { return entry.second.target == &d; });
}

}  // namespace kit
