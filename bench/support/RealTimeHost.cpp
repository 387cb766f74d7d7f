/*
 * Drives a host with a virtual clock at the pace of the real one: the waiting loop alternates
 * between serving other threads' calls and advancing the inner clock to the time elapsed.
 */
#include "bench/support/RealTimeHost.h"

#include <thread>

namespace bench {
namespace {

// How long the window's thread waits for a message before it looks at the timers again.
constexpr int kMessageWaitMs = 1;

}  // namespace

bool RealTimeHost::RunUntil(const std::function<bool()>& done, int limitMs) {
    const auto end = Clock::now() + std::chrono::milliseconds{limitMs};
    while (!done()) {
        // Tested after the condition, so work already done succeeds even with a limit of 0.
        if (Clock::now() >= end) return false;
        inner_.WaitForSend(kMessageWaitMs);
        CatchUp();
    }
    return true;
}

void RealTimeHost::CatchUp() {
    const auto real =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    // Moves forward only: with 125 ms elapsed and the inner clock at 120 it advances by 5, and
    // within the same millisecond it does nothing.
    if (real > inner_.Now()) inner_.Advance(real - inner_.Now());
}

kit::LResult RealTimeHost::Send(const std::function<kit::LResult()>& call) {
    if (!inner_.OnUiThread()) lastAsk_ = Clock::now().time_since_epoch().count();
    return inner_.Send(call);
}

void RealTimeHost::Pause(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds{ms});
    inner_.Pause(ms);
}

}  // namespace bench
