/*
 * Holds waiting requests in a deque: Add appends at the back unless a twin is waiting, and
 * RemoveHead takes from the front.
 */
#include "link/SerialQueue.h"

#include <algorithm>

namespace devlink {

void CSerialQueue::Add(std::span<const std::uint8_t> bytes, int tag) {
    if (bytes.size() <= kDuplicateLimit) {
        const bool waiting = std::any_of(entries_.begin(), entries_.end(), [&](const CRealData& e) {
            return e.tag == tag &&
                   std::equal(e.data.begin(), e.data.end(), bytes.begin(), bytes.end());
        });
        if (waiting) return;
    }
    entries_.push_back({std::vector<std::uint8_t>(bytes.begin(), bytes.end()), tag});
}

void CSerialQueue::RemoveHead() {
    // Read before the pop, which destroys the entry.
    lastRemovedTag_ = entries_.front().tag;
    entries_.pop_front();
}

}  // namespace devlink
