#pragma once
// The traffic record: a bounded ring of the last N frames sent and blocks received on the
// tool's links, with time-outs and drops as events, for the traffic monitor and --trace.
// Any link feeds it with one call (Add); the module link is fed by the transaction engine.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devlink {

enum class TrafficDirection { Sent, Received, Event };
enum class CrcVerdict { Good, Bad, NotChecked };

// What a link hands over for one frame, block or event.
struct TrafficInput {
    std::string link;   // which line: "COM3", "UDP 192.168.1.20:11000"
    std::string speed;  // how it runs now: "9600" (baud); empty where it means nothing
    TrafficDirection direction = TrafficDirection::Event;
    std::vector<std::uint8_t> bytes;          // as on the wire; empty for events
    CrcVerdict crc = CrcVerdict::NotChecked;  // for received blocks, the check the link applied
    int tag = 0;                              // the request's tag (0 where a link has none)
    std::string decoding;                     // one line in plain words
};

// One recorded item: the input, its place in the record and its timing.
struct TrafficEntry : TrafficInput {
    std::uint64_t sequence = 0;  // counts from 1 since start; clearing does not reset it
    std::int64_t timeUs = 0;     // monotonic, microseconds
    std::int64_t gapUs = -1;     // since the previous item on the same link, whatever its
                                 // speed; -1 for its first
};

class TrafficRecord {
  public:
    using Clock = std::function<std::int64_t()>;  // monotonic microseconds
    using Listener = std::function<void(const TrafficEntry&)>;

    static constexpr std::size_t kDefaultCapacity = 10000;

    // Keeps the last `capacity` items (at least 1); `clock` stamps them.
    TrafficRecord(std::size_t capacity, Clock clock);

    // Records one item, then tells every listener, on the caller's thread, outside the lock.
    void Add(TrafficInput input);
    void Clear();
    // Shrinking drops the oldest items.
    void SetCapacity(std::size_t capacity);
    std::size_t Capacity() const;
    std::vector<TrafficEntry> Snapshot() const;  // oldest first

    // Listeners are called for every later Add; the id removes one again.
    int AddListener(Listener listener);
    void RemoveListener(int id);

  private:
    void TrimLocked();

    mutable std::mutex mutex_;
    std::size_t capacity_;
    Clock clock_;
    std::deque<TrafficEntry> entries_;
    std::map<std::string, std::int64_t> lastTimeByLink_;
    std::uint64_t nextSequence_ = 1;
    std::map<int, Listener> listeners_;
    int nextListenerId_ = 1;
};

// The monotonic microseconds of the machine's steady clock, for a record used in real time.
std::int64_t SteadyMicroseconds();

const char* DirectionText(TrafficDirection direction);  // "->" sent, "<-" received, "**" event
const char* CrcText(CrcVerdict crc);                    // "crc ok ", "crc BAD", "crc -  "
std::string LineText(const TrafficInput& input);        // "COM3 9600", or the link alone

// One line of the record as the monitor saves it and --trace writes it:
// "   12.345678  +50.123 ms  COM3 9600  ->  tag 10003  crc ok    01 7F 41 D2  | 0x7F read ...".
std::string FormatTrafficLine(const TrafficEntry& entry);

}  // namespace devlink
