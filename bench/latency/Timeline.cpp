/*
 * Sorts a copy outside the lock; Record reads the clock before locking, so threads can store
 * events out of time order.
 */
#include "bench/latency/Timeline.h"

#include <algorithm>

namespace bench {

std::vector<Event> Timeline::Sorted() const {
    std::vector<Event> sorted;
    {
        const std::lock_guard lock(mutex_);
        sorted = events_;
    }
    std::ranges::stable_sort(sorted, {}, &Event::at);
    return sorted;
}

}  // namespace bench
