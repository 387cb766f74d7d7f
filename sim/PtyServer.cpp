#include "sim/PtyServer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits are cut into slices so that a stop signal is seen soon even when it arrives between
// the look at the flag and the wait.
constexpr int kSliceMs = 100;
// The tool closes and reopens the line when it changes speed, and reopens it 100 ms after a
// change of port: a hang-up longer than this is the end.
constexpr milliseconds kReopenGrace{1000};
constexpr milliseconds kHangUpCheck{50};
// A frame ends after 3.5 character times of silence, and never sooner than this: the silence
// the tool keeps between an answer and its next request at any speed.
constexpr int kMinimumFrameGapMs = 1;
constexpr std::size_t kReadChunk = 1024;

}  // namespace

PtyServer::PtyServer(Module& module, platform::PseudoTerminal& terminal, PtyServerOptions options,
                     std::function<bool()> stopRequested)
    : module_(module),
      terminal_(terminal),
      options_(options),
      stopRequested_(std::move(stopRequested)) {}

// Sleeps until `end`, or less when a stop is requested.
void PtyServer::SleepUntilUnlessStopped(Clock::time_point end) const {
    while (!stopRequested_() && Clock::now() < end) {
        std::this_thread::sleep_for(
            std::min<Clock::duration>(milliseconds{kSliceMs}, end - Clock::now()));
    }
}

void PtyServer::Run() {
    while (!stopRequested_()) {
        switch (terminal_.Wait(kSliceMs)) {
            case platform::PtyWait::TimedOut:
                break;
            case platform::PtyWait::HungUp:
                if (options_.endOnHangUp && !ReopenedSoon()) return;
                if (!options_.endOnHangUp) SleepUntilUnlessStopped(Clock::now() + kHangUpCheck);
                break;
            case platform::PtyWait::Readable:
                Answer(GatherFrame());
                break;
        }
    }
}

int PtyServer::FrameGapMs() const {
    const platform::SerialLineSettings line = terminal_.Line();
    if (line.baud <= 0) return kMinimumFrameGapMs;
    const double gapMs = 3.5 * platform::BitsPerCharacter(line) * 1000.0 / line.baud;
    return std::max(kMinimumFrameGapMs, static_cast<int>(std::ceil(gapMs)));
}

std::vector<std::uint8_t> PtyServer::GatherFrame() {
    frameStarted_ = Clock::now();
    std::vector<std::uint8_t> frame;
    std::array<std::uint8_t, kReadChunk> chunk{};
    const int gapMs = FrameGapMs();
    do {
        const std::size_t got = terminal_.Read(chunk);
        frame.insert(frame.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    } while (terminal_.Wait(gapMs) == platform::PtyWait::Readable);
    return frame;
}

// The reply delay runs from the request's end on the line, as a module's does: the silence
// that tells the module the frame has ended passes within it, not before it.
void PtyServer::Answer(const std::vector<std::uint8_t>& request) {
    if (request.empty()) return;
    // At another speed than the module's, the request is only noise to it.
    if (terminal_.Line().baud != module_.line().baud) return;
    const Clock::time_point requestEnd =
        options_.paceRequests ? frameStarted_ + OnLine(request.size()) : Clock::now();
    SleepUntilUnlessStopped(requestEnd);
    const std::vector<std::uint8_t> reply = module_.Handle(request);
    if (reply.empty()) return;
    const Clock::time_point answerStarts = requestEnd + milliseconds{module_.ReplyDelayMs()};
    SleepUntilUnlessStopped(answerStarts);
    if (!stopRequested_()) Send(reply, std::max(answerStarts, Clock::now()));
}

// The time `bytes` take on the line at the tool's settings; none when no speed is set.
Clock::duration PtyServer::OnLine(std::size_t bytes) const {
    const platform::SerialLineSettings line = terminal_.Line();
    if (line.baud <= 0) return Clock::duration::zero();
    const std::chrono::duration<double> onLine(static_cast<double>(bytes) *
                                               platform::BitsPerCharacter(line) / line.baud);
    return std::chrono::duration_cast<Clock::duration>(onLine);
}

// Paced: the answer started at `starts` arrives whole when its last byte would have, at one
// character time per byte of the tool's line settings.
void PtyServer::Send(const std::vector<std::uint8_t>& reply, Clock::time_point starts) {
    if (options_.pace) std::this_thread::sleep_until(starts + OnLine(reply.size()));
    terminal_.Write(reply);
}

// After a hang-up: true when the tool opens the line again within the grace time.
bool PtyServer::ReopenedSoon() {
    const auto end = Clock::now() + kReopenGrace;
    while (Clock::now() < end && !stopRequested_()) {
        std::this_thread::sleep_for(kHangUpCheck);
        if (terminal_.Wait(0) != platform::PtyWait::HungUp) return true;
    }
    return false;
}

}  // namespace sim
