#include "bench/latency/Transactions.h"

#include <array>
#include <optional>

namespace bench {
namespace {

// The marks of one turnaround, in order. Where a mark repeats, the last one counts: the reader
// may ask twice before the block (the notice of the previous write comes late), and the send
// timer fires every 10 ms until it finds the request.
struct Stage {
    Mark mark;
    bool repeats;
};

constexpr std::array<Stage, 7> kStages{{
    {Mark::ReplyWritten, false},
    {Mark::ReaderSend, true},
    {Mark::HandlerEntered, false},
    {Mark::HandlerLeft, false},
    {Mark::SendTimerFired, true},
    {Mark::WriteQueued, false},
    {Mark::RequestArrived, false},
}};

// Marks that come at other times too and mean nothing there: the notice after a write, the
// send timer finding nothing to send.
bool IsBackground(Mark mark) {
    return mark == Mark::ReaderSend || mark == Mark::SendTimerFired;
}

class TurnaroundTracker {
  public:
    // Returns the turnaround `e` completes, if any; a turnaround whose marks come out of
    // order is dropped and counted in `irregular`.
    std::optional<Turnaround> Take(const Event& e, std::size_t& irregular) {
        if (e.mark == Mark::ReplyWritten) {
            if (matched_ != 0) ++irregular;
            Match(e);
            return std::nullopt;
        }
        if (matched_ == 0) return std::nullopt;
        if (kStages[matched_ - 1].repeats && e.mark == kStages[matched_ - 1].mark) {
            at_[matched_ - 1] = e.at;
        } else if (e.mark == kStages[matched_].mark) {
            Match(e);
            if (matched_ == kStages.size()) return Complete();
        } else if (!IsBackground(e.mark)) {
            ++irregular;
            matched_ = 0;
        }
        return std::nullopt;
    }

  private:
    void Match(const Event& e) {
        if (e.mark == Mark::ReplyWritten) matched_ = 0;
        at_[matched_++] = e.at;
    }
    Turnaround Complete() {
        matched_ = 0;
        return {at_[1] - at_[0], at_[2] - at_[1], at_[3] - at_[2],
                at_[4] - at_[3], at_[5] - at_[4], at_[6] - at_[5]};
    }

    std::array<Clock::time_point, kStages.size()> at_{};
    std::size_t matched_ = 0;
};

}  // namespace

Turnarounds Rebuild(const std::vector<Event>& events, std::size_t warmUp) {
    Turnarounds result;
    TurnaroundTracker tracker;
    std::size_t seen = 0;
    for (const Event& e : events) {
        const std::optional<Turnaround> done = tracker.Take(e, result.irregular);
        if (done && seen++ >= warmUp) result.complete.push_back(*done);
    }
    return result;
}

}  // namespace bench
