/*
 * Drives the tool's main window over a serial driver and measures the time between successive
 * request writes. RunTool maps a COM number to the device, waits until the window has found its
 * module, stops the polls and then runs the kinds in turn. Within a kind, each incoming block
 * makes FeedingWindow queue the next request, while MarkedLink adds a time stamp per write to a
 * vector that RunKind clears, checks and turns into intervals. Window, link and driver have to be
 * taken down in that order.
 */
#include "bench/transactions/ToolRun.h"

#include <cstdlib>
#include <memory>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "bench/support/RealTimeHost.h"
#include "link/ForwardingLink.h"
#include "link/ReplyLength.h"
#include "link/Tags.h"
#include "platform/SerialPorts.h"
#include "transport/SerialPort.h"

namespace bench {
namespace {

constexpr int kComNumber = 9;
constexpr std::uint8_t kAddress = 1;
constexpr int kFindLimitMs = 20000;
constexpr int kSettleMs = 300;
constexpr int kPcBaudIndex115200 = 7;

// Passes everything to the real driver and marks each request handed over for writing.
class MarkedLink final : public devlink::ForwardingLink {
  public:
    MarkedLink(devlink::SerialLink& inner, std::vector<Clock::time_point>& marks)
        : devlink::ForwardingLink(inner), marks_(marks) {}

    // The mark is taken before the bytes are passed on, so time spent inside the driver's own call
    // counts towards the cycle that starts here.
    bool QueueWrite(std::span<const std::uint8_t> bytes) override {
        marks_.push_back(Clock::now());
        return devlink::ForwardingLink::QueueWrite(bytes);
    }

  private:
    std::vector<Clock::time_point>& marks_;
};

// The tool's main window; while requests are to be fed, it queues the next one as each block
// comes in, then handles the block as its own reply handling does. Blocks of another size
// than the answer awaited are counted.
class FeedingWindow final : public app::ZERO6100VOZUza {
  public:
    FeedingWindow(RealTimeHost& host, app::AppSettings& settings, app::OrderContext& order,
                  app::MainWindowServices services)
        : ZERO6100VOZUza(host, settings, order, std::move(services)) {
        AddMessageRoutes<FeedingWindow>(*this, {{devlink::WM_PORT_DATA, &FeedingWindow::OnData}});
    }

    // Keeps a pointer to `kind`, not a copy, so the caller's object must stay alive while blocks
    // can still arrive.
    void Feed(const ExchangeKind& kind, std::size_t count) {
        kind_ = &kind;
        toFeed_ = count;
        oddBlocks_ = 0;
    }
    std::size_t ToFeed() const { return toFeed_; }
    std::size_t OddBlocks() const { return oddBlocks_; }

  private:
    // `l` is the block's length in bytes. The next request is queued before the engine handles the
    // block, so the engine finds it waiting when it finishes the current exchange. The block that
    // arrives with toFeed_ at 0 queues nothing, which ends the run.
    kit::LResult OnData(kit::WParam w, kit::LParam l) {
        if (kind_ != nullptr &&
            static_cast<std::size_t>(l) != devlink::ExpectedReplyLength(kind_->request)) {
            ++oddBlocks_;
        }
        if (toFeed_ > 0) {
            --toFeed_;
            engine().Queue(kind_->request, kind_->tag);
        }
        return engine().OnPortData(w, l);
    }

    const ExchangeKind* kind_ = nullptr;
    std::size_t toFeed_ = 0;
    std::size_t oddBlocks_ = 0;
};

// Serves two waits: at the start it tells that a module has been found, and in a run that the last
// answer has been dealt with.
bool Idle(FeedingWindow& window) {
    const app::LinkState& state = window.linkState();
    return state.currentModule && state.queue.Empty() && !state.awaitingReply;
}

// Leaves the line to the exchanges: no I/O poll, hardware-version poll or clock display.
void StopPolls(FeedingWindow& window) {
    for (int timer : {app::timer::kIoPoll, app::timer::kHardwareVersionPoll, app::timer::kClock}) {
        window.KillTimer(timer);
    }
}

// The first request is queued here and `exchanges` more by the incoming blocks, so 200 exchanges
// make 201 writes and 200 intervals.
std::optional<KindCycles> RunKind(RealTimeHost& host, FeedingWindow& window,
                                  const ExchangeKind& kind, std::size_t exchanges,
                                  std::vector<Clock::time_point>& marks, std::string& error) {
    marks.clear();
    const unsigned errorsBefore = window.linkState().errorCount;
    window.Feed(kind, exchanges);
    window.engine().Queue(kind.request, kind.tag);
    // Two seconds per exchange plus the find limit: 200 exchanges may take 420000 ms.
    const int limitMs = static_cast<int>(exchanges) * 2000 + kFindLimitMs;
    // An empty feed alone is not enough, since the last request is then still unanswered; hence
    // Idle as well. A mark count other than exchanges + 1 means that a write was missing or that
    // one beyond the fed requests slipped in, either of which would spoil the intervals.
    if (!host.RunUntil([&] { return window.ToFeed() == 0 && Idle(window); }, limitMs) ||
        window.linkState().errorCount != errorsBefore || marks.size() != exchanges + 1) {
        error = std::string(kind.name) + ": " + std::to_string(marks.size()) +
                " requests written, " +
                std::to_string(window.linkState().errorCount - errorsBefore) + " errors";
        return std::nullopt;
    }
    if (window.OddBlocks() != 0) {
        error = std::string(kind.name) + ": " + std::to_string(window.OddBlocks()) +
                " answers arrived in another size than awaited";
        return std::nullopt;
    }
    KindCycles cycles{
        kind.name, kind.request.size(), devlink::ExpectedReplyLength(kind.request), {}};
    for (std::size_t i = 1; i < marks.size(); ++i) {
        cycles.cyclesMs.push_back(MillisecondsBetween(marks[i - 1], marks[i]));
    }
    return cycles;
}

}  // namespace

std::vector<ExchangeKind> ExchangeKinds() {
    return {
        {"parameter read", devlink::ParameterRead(kAddress), devlink::tag::kParameterRead},
        {"I/O read", devlink::IoPoll(kAddress), devlink::tag::kIoPoll},
        {"clock read", devlink::ClockRead(kAddress), devlink::tag::kClockRead},
        {"output write", devlink::OutputImageWrite(kAddress, 0, 0, 0, 0),
         devlink::tag::kOutputWrite},
    };
}

std::optional<std::vector<KindCycles>> RunTool(const std::string& device, int baud,
                                               std::size_t exchanges, std::string& error) {
    const std::string entry = "COM" + std::to_string(kComNumber) + "=" + device;
    // For a device /dev/pts/3 the entry reads "COM9=/dev/pts/3". It is set before the window
    // exists, and the port list given to the window offers just that number.
    setenv(platform::kPortMapVariable, entry.c_str(), 1);
    std::vector<Clock::time_point> marks;
    marks.reserve(exchanges + 1);
    RealTimeHost host;
    auto serial = std::make_unique<transport::CSerialPort>(host);
    MarkedLink link(*serial, marks);
    app::AppSettings settings;
    settings.userEdition = false;
    app::OrderContext order;
    app::MainWindowServices services{
        &link, [] { return std::vector<int>{kComNumber}; }, {}, nullptr, {}};
    std::vector<KindCycles> results;
    {
        // The window's block ends before the driver is released, because the window reaches the
        // driver through `link`, which holds a mere reference to it.
        FeedingWindow window(host, settings, order, std::move(services));
        window.Create();
        // At another rate the window keeps the rate it starts with.
        if (baud == 115200) {
            window.Select(app::id::kPcBaudList, kPcBaudIndex115200);
            window.engine().OpenLink();
        }
        if (!host.RunUntil([&] { return Idle(window); }, kFindLimitMs)) {
            error = "the module was not found at " + std::to_string(baud) + " baud";
        } else {
            StopPolls(window);
            // The condition is never true, so this simply runs the host for 300 ms and lets a poll
            // already under way finish before marks are counted.
            host.RunUntil([] { return false; }, kSettleMs);
            for (const ExchangeKind& kind : ExchangeKinds()) {
                auto cycles = RunKind(host, window, kind, exchanges, marks, error);
                // One failed kind ends the run, and the results already gathered are dropped below
                // because `error` is set.
                if (!cycles) break;
                results.push_back(std::move(*cycles));
            }
        }
    }
    serial.reset();
    // A reader still waiting for the window's thread ends once its message has been taken.
    host.RunUntil([] { return false; }, 100);
    unsetenv(platform::kPortMapVariable);
    if (!error.empty()) return std::nullopt;
    return results;
}

}  // namespace bench
