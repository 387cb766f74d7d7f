#include "link/TrafficRecord.h"

#include <algorithm>
#include <chrono>

#include "link/Frames.h"

namespace devlink {

TrafficRecord::TrafficRecord(std::size_t capacity, Clock clock)
    : capacity_(std::max<std::size_t>(capacity, 1)), clock_(std::move(clock)) {}

void TrafficRecord::Add(TrafficInput input) {
    TrafficEntry entry;
    static_cast<TrafficInput&>(entry) = std::move(input);
    std::vector<Listener> listeners;
    {
        const std::lock_guard lock(mutex_);
        entry.sequence = nextSequence_++;
        entry.timeUs = clock_();
        const auto [last, first] = lastTimeByLink_.try_emplace(entry.link, entry.timeUs);
        if (!first) {
            entry.gapUs = entry.timeUs - last->second;
            last->second = entry.timeUs;
        }
        entries_.push_back(entry);
        TrimLocked();
        for (const auto& [id, listener] : listeners_) listeners.push_back(listener);
    }
    for (const Listener& listener : listeners) listener(entry);
}

void TrafficRecord::Clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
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

void TrafficRecord::TrimLocked() {
    while (entries_.size() > capacity_) entries_.pop_front();
}

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// "seconds.micro" with six decimals, independent of the locale.
std::string SecondsText(std::int64_t us) {
    const std::int64_t whole = us / 1'000'000;
    std::string fraction = std::to_string(us % 1'000'000);
    fraction.insert(0, 6 - fraction.size(), '0');
    return std::to_string(whole) + "." + fraction;
}

// "+50.123 ms": milliseconds with three decimals.
std::string GapText(std::int64_t us) {
    if (us < 0) return "first";
    std::string fraction = std::to_string(us % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return "+" + std::to_string(us / 1000) + "." + fraction + " ms";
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

std::string FormatTrafficLine(const TrafficEntry& entry) {
    std::string line = PadLeft(SecondsText(entry.timeUs), 14) + "  ";
    line += PadLeft(GapText(entry.gapUs), 13) + "  ";
    line += PadRight(LineText(entry), 10) + "  " + DirectionText(entry.direction) + "  ";
    line += PadRight("tag " + std::to_string(entry.tag), 9) + "  " + CrcText(entry.crc) + "  ";
    std::string hex = HexText(entry.bytes);
    if (!hex.empty() && hex.back() == ' ') hex.pop_back();
    line += hex.empty() ? std::string("(no bytes)") : hex;
    line += "  | " + entry.decoding;
    return line;
}

}  // namespace devlink
