#include "bench/latency/TimedModule.h"

#include <array>
#include <chrono>

namespace bench {
namespace {

constexpr int kSliceMs = 100;
// A request ends after 3.5 character times of silence: 4 ms at 9600 baud. The tool writes a
// request in one piece, so this is the module's own time, outside the tool's delay.
constexpr int kRequestGapMs = 4;
// While the tool has the line closed, the master reports a hang-up at once.
constexpr auto kHangUpPause = std::chrono::milliseconds{10};

}  // namespace

TimedModule::TimedModule(Timeline& timeline) : timeline_(timeline) {
    server_ = std::thread([this] { Serve(); });
}

TimedModule::~TimedModule() {
    stop_ = true;
    server_.join();
}

void TimedModule::Serve() {
    while (!stop_) {
        switch (terminal_.Wait(kSliceMs)) {
            case platform::PtyWait::TimedOut:
                break;
            case platform::PtyWait::HungUp:
                std::this_thread::sleep_for(kHangUpPause);
                break;
            case platform::PtyWait::Readable: {
                timeline_.Record(Mark::RequestArrived);
                const std::vector<std::uint8_t> reply = module_.Handle(GatherRequest());
                if (!reply.empty() && terminal_.Write(reply)) {
                    timeline_.Record(Mark::ReplyWritten);
                }
                break;
            }
        }
    }
}

std::vector<std::uint8_t> TimedModule::GatherRequest() {
    std::vector<std::uint8_t> request;
    std::array<std::uint8_t, 1024> chunk{};
    do {
        const std::size_t got = terminal_.Read(chunk);
        request.insert(request.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
    } while (terminal_.Wait(kRequestGapMs) == platform::PtyWait::Readable);
    return request;
}

}  // namespace bench
