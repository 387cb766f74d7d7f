#pragma once
// The ordered request queue: frames with their tags, oldest first, with suppression of
// requests that are already waiting.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace devlink {

// One queued request: a copy of the frame bytes (may be empty for markers) and its tag.
struct CRealData {
    std::vector<std::uint8_t> data;
    int tag = 0;

    int length() const { return static_cast<int>(data.size()); }
};

class CSerialQueue {
  public:
    // Frames up to this length are not queued twice with the same tag.
    static constexpr std::size_t kDuplicateLimit = 512;

    // Appends a copy of `bytes` with `tag`, unless a request of at most 512 bytes with the same
    // bytes and tag is already waiting.
    void Add(std::span<const std::uint8_t> bytes, int tag);
    // Removes the oldest entry and remembers its tag. The queue must not be empty.
    void RemoveHead();
    void Clear() { entries_.clear(); }

    bool Empty() const { return entries_.empty(); }
    int Size() const { return static_cast<int>(entries_.size()); }
    const CRealData& Head() const { return entries_.front(); }
    const std::deque<CRealData>& Entries() const { return entries_; }
    int LastRemovedTag() const { return lastRemovedTag_; }

  private:
    std::deque<CRealData> entries_;
    int lastRemovedTag_ = 0;
};

}  // namespace devlink
