/*
 * Collects traffic items from the links and turns them into text lines. Add stamps an item, stores
 * it, trims the oldest and then calls the listeners; Snapshot hands out a copy for reading at
 * leisure. One mutex guards the entries, the capacity, the last time per link and the listeners.
 * The formatting functions below use only their arguments and need no lock.
 */
#include "link/TrafficRecord.h"

#include <algorithm>
#include <chrono>

#include "link/Frames.h"

namespace devlink {

TrafficRecord::TrafficRecord(std::size_t capacity, Clock clock)
    : capacity_(std::max<std::size_t>(capacity, 1)), clock_(std::move(clock)) {}

void TrafficRecord::Add(TrafficInput input) {
    TrafficEntry entry;
    // Fills only the inherited input part, so gapUs keeps its -1 until an earlier item of the link
    // is found.
    static_cast<TrafficInput&>(entry) = std::move(input);
    std::vector<Listener> listeners;
    {
        const std::lock_guard lock(mutex_);
        entry.sequence = nextSequence_++;
        // The clock is read under the lock, so that sequence numbers and times are given out in
        // the same order when several threads add.
        entry.timeUs = clock_();
        // Inserts the time only if the link has none yet. For an item at 1000 and the next at
        // 51123 the gap is 50123; the stored time then moves on to 51123.
        const auto [last, first] = lastTimeByLink_.try_emplace(entry.link, entry.timeUs);
        if (!first) {
            entry.gapUs = entry.timeUs - last->second;
            last->second = entry.timeUs;
        }
        entries_.push_back(entry);
        TrimLocked();
        // Copied so that the calls can run after the lock is released: a listener may then use the
        // record itself without blocking on the mutex its own thread holds.
        for (const auto& [id, listener] : listeners_) listeners.push_back(listener);
    }
    for (const Listener& listener : listeners) listener(entry);
}

void TrafficRecord::Clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
    // The next item of each link counts as its first again, with no gap to an item that is gone.
    lastTimeByLink_.clear();
}

void TrafficRecord::SetCapacity(std::size_t capacity) {
    const std::lock_guard lock(mutex_);
    capacity_ = std::max<std::size_t>(capacity, 1);
    TrimLocked();
}

std::size_t TrafficRecord::Capacity() const {
    const std::lock_guard lock(mutex_);
    return capacity_;
}

std::vector<TrafficEntry> TrafficRecord::Snapshot() const {
    const std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

int TrafficRecord::AddListener(Listener listener) {
    const std::lock_guard lock(mutex_);
    listeners_.emplace(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void TrafficRecord::RemoveListener(int id) {
    const std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

// The caller must hold mutex_. Capacity is at least 1, so the item just added survives.
void TrafficRecord::TrimLocked() {
    while (entries_.size() > capacity_) entries_.pop_front();
}

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// `value` (not negative) divided by 10^`decimals`, with that many digits after the point:
// Decimal(12345678, 6) is "12.345678". Independent of the locale.
std::string Decimal(std::int64_t value, std::size_t decimals) {
    std::string digits = std::to_string(value);
    // Pads with zeros until one digit stands before the point: 5 with three decimals becomes
    // "0005", then "0.005".
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

// "+50.123 ms": milliseconds with three decimals. Strings are appended in place, which also
// keeps GCC 12's optimiser from a false overlap warning about "literal" + string.
std::string GapText(std::int64_t us) {
    if (us < 0) return "first";
    std::string text(1, '+');
    text.append(Decimal(us, 3)).append(" ms");
    return text;
}

std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

const char* DirectionText(TrafficDirection direction) {
    switch (direction) {
        case TrafficDirection::Sent:
            return "->";
        case TrafficDirection::Received:
            return "<-";
        case TrafficDirection::Event:
            return "**";
    }
    return "??";
}

// Every text is seven characters wide, which keeps the columns after it aligned.
const char* CrcText(CrcVerdict crc) {
    switch (crc) {
        case CrcVerdict::Good:
            return "crc ok ";
        case CrcVerdict::Bad:
            return "crc BAD";
        case CrcVerdict::NotChecked:
            return "crc -  ";
    }
    return "crc ?  ";
}

std::string LineText(const TrafficInput& input) {
    return input.speed.empty() ? input.link : input.link + " " + input.speed;
}

// The column widths are minimums: a longer text is kept whole and pushes the rest of its line to
// the right.
std::string FormatTrafficLine(const TrafficEntry& entry) {
    std::string tag("tag ");
    tag += std::to_string(entry.tag);
    std::string line = PadLeft(Decimal(entry.timeUs, 6), 14);
    line.append("  ").append(PadLeft(GapText(entry.gapUs), 13)).append("  ");
    line.append(PadRight(LineText(entry), 10)).append("  ").append(DirectionText(entry.direction));
    line.append("  ").append(PadRight(tag, 9)).append("  ").append(CrcText(entry.crc)).append("  ");
    std::string hex = HexText(entry.bytes);
    // HexText ends each byte with a space; the last one goes, as the separator brings its own.
    if (!hex.empty() && hex.back() == ' ') hex.pop_back();
    line += hex.empty() ? std::string("(no bytes)") : hex;
    line.append("  | ").append(entry.decoding);
    return line;
}

}  // namespace devlink
