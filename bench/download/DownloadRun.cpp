#include "bench/download/DownloadRun.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "bench/support/RealTimeHost.h"
#include "link/ForwardingLink.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialDevice.h"
#include "platform/SerialPorts.h"
#include "sim/Module.h"
#include "sim/PtyServer.h"
#include "transport/SerialPort.h"
#include "upgrade/ProgramDownload.h"

namespace bench {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kComNumber = 9;
constexpr int kFindLimitMs = 20000;
constexpr int kDownloadLimitMs = 300000;  // a paced 800,000-byte image takes about 80 s
constexpr std::uint8_t kPacketFunction = 0x86;
constexpr std::size_t kAnswerBytes = 6;  // the simulator's answer to a packet
constexpr double kBitsPerByte = 10.0;
constexpr double kPacketBaud = 115200.0;
constexpr double kSilenceMs =
    1.0;  // between an answer and the next packet: 3.5 characters, 1 ms at least

struct WriteMark {
    Clock::time_point at;
    std::uint8_t function = 0;
    std::size_t bytes = 0;
};

struct ReplyMark {
    Clock::time_point asked;
    Clock::time_point taken;
    std::size_t bytes = 0;
};

// Passes everything to the real driver and marks each request handed over for writing.
class MarkedLink final : public devlink::ForwardingLink {
  public:
    MarkedLink(devlink::SerialLink& inner, std::vector<WriteMark>& marks)
        : devlink::ForwardingLink(inner), marks_(marks) {}

    bool QueueWrite(std::span<const std::uint8_t> bytes) override {
        marks_.push_back(
            {Clock::now(), bytes.size() > 1 ? bytes[1] : std::uint8_t{0}, bytes.size()});
        return devlink::ForwardingLink::QueueWrite(bytes);
    }

  private:
    std::vector<WriteMark>& marks_;
};

// The tool's main window, marking when it takes each received block; the block is then
// handled by the window's own reply handling.
class MarkedWindow final : public app::ZERO6100VOZUza {
  public:
    MarkedWindow(RealTimeHost& host, app::AppSettings& settings, app::OrderContext& order,
                 app::MainWindowServices services, std::vector<ReplyMark>& marks)
        : ZERO6100VOZUza(host, settings, order, std::move(services)), host_(host), marks_(marks) {
        AddMessageRoutes<MarkedWindow>(*this,
                                       {{devlink::WM_PORT_DATA, &MarkedWindow::OnMarkedPortData}});
    }

  private:
    kit::LResult OnMarkedPortData(kit::WParam w, kit::LParam l) {
        marks_.push_back({host_.LastAsk(), Clock::now(), static_cast<std::size_t>(l)});
        return engine().OnPortData(w, l);
    }

    RealTimeHost& host_;
    std::vector<ReplyMark>& marks_;
};

// A module without a user program on a new pseudo-terminal, answering at once, served by a
// thread of its own until Stop or the object's end. Only that thread touches the module until
// Stop has returned.
class ServedBootLoader {
  public:
    explicit ServedBootLoader(bool paced) {
        module_.SetBootLoader(true);
        module_.faults().replyDelayMs = 0;
        server_ = std::thread([this, paced] {
            // A module answers on time; a simulator's thread that waits for a processor adds
            // that wait to every packet.
            platform::RaiseCurrentThreadPriority();
            sim::PtyServerOptions options;
            options.pace = paced;
            options.paceRequests = paced;
            options.endOnHangUp = false;  // the tool reopens the line to change its speed
            sim::PtyServer(module_, terminal_, options, [this] { return stop_.load(); }).Run();
        });
    }
    ~ServedBootLoader() { Stop(); }
    ServedBootLoader(const ServedBootLoader&) = delete;
    ServedBootLoader& operator=(const ServedBootLoader&) = delete;

    const std::string& Device() const { return terminal_.SlavePath(); }

    void Stop() {
        stop_ = true;
        if (server_.joinable()) server_.join();
    }
    // After Stop.
    const sim::Module& module() const { return module_; }

  private:
    sim::Module module_{sim::Model::RAZ6100, 1};
    platform::PseudoTerminal terminal_;
    std::atomic<bool> stop_{false};
    std::thread server_;
};

// Bytes that look like a program: a fixed pseudo-random sequence.
Bytes ImageOf(std::size_t size) {
    Bytes image(size);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : image) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return image;
}

// The first answer the window took after `at`.
std::vector<ReplyMark>::const_iterator FirstTakenAfter(const std::vector<ReplyMark>& replies,
                                                       Clock::time_point at) {
    return std::upper_bound(
        replies.begin(), replies.end(), at,
        [](Clock::time_point t, const ReplyMark& reply) { return t < reply.taken; });
}

std::optional<RunFigures> Figures(const std::vector<WriteMark>& writes,
                                  const std::vector<ReplyMark>& replies, std::string& error) {
    RunFigures figures;
    const WriteMark* first = nullptr;
    const ReplyMark* lastAnswer = nullptr;
    for (const WriteMark& packet : writes) {
        if (packet.function != kPacketFunction) continue;
        const auto answer = FirstTakenAfter(replies, packet.at);
        if (answer == replies.end()) break;
        const auto bytes = static_cast<double>(packet.bytes + answer->bytes);
        figures.wireLimitMs += bytes * kBitsPerByte * 1000.0 / kPacketBaud + kSilenceMs;
        if (first == nullptr) {
            first = &packet;
        } else if (answer != replies.begin()) {
            const ReplyMark& before = *(answer - 1);  // the previous packet's answer
            figures.turns.push_back({MillisecondsBetween(before.asked, before.taken),
                                     MillisecondsBetween(before.taken, packet.at)});
        }
        if (answer->bytes != kAnswerBytes) ++figures.oddAnswers;
        lastAnswer = &*answer;
        ++figures.packets;
    }
    if (first == nullptr) {
        error = "no packet was answered";
        return std::nullopt;
    }
    figures.packetPhaseMs = MillisecondsBetween(first->at, lastAnswer->taken);
    return figures;
}

// The packets' bytes, in order: what the module holds once it has taken them all.
Bytes Joined(const upgrade::ProgramPackets& packets) {
    Bytes bytes;
    bytes.reserve(packets.size() * upgrade::kPacketSize);
    for (const upgrade::ProgramPacket& packet : packets) {
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    }
    return bytes;
}

// The module runs the image only when it took every packet: a tool that lost one still
// reports "升级完毕", since the answers to the packets are not interpreted.
std::string ModuleError(const sim::Module& module, const upgrade::ProgramPackets& packets) {
    if (!module.InBootLoader() && module.download().program == Joined(packets)) return {};
    return "the download ended with \"升级完毕\", but the module stored " +
           std::to_string(module.download().storedPackets) + " of " +
           std::to_string(packets.size()) + " packets and does not run the image";
}

bool Ended(const RealTimeHost& host) {
    return std::any_of(host.Boxes().begin(), host.Boxes().end(),
                       [](const kit::BoxRecord& box) { return box.text == "升级完毕"; });
}

std::string NotEndedError(const RealTimeHost& host, const std::vector<WriteMark>& writes,
                          const std::vector<ReplyMark>& replies) {
    const auto packets = std::count_if(writes.begin(), writes.end(), [](const WriteMark& w) {
        return w.function == kPacketFunction;
    });
    std::string error("the download did not end with \"升级完毕\"; ");
    error.append(std::to_string(packets)).append(" packets sent; sizes of the last answers:");
    for (auto r = replies.end() - std::min<std::ptrdiff_t>(8, std::ssize(replies));
         r != replies.end(); ++r) {
        error.append(" ").append(std::to_string(r->bytes));
    }
    error += "; boxes:";
    for (const kit::BoxRecord& box : host.Boxes())
        error.append(" \"").append(box.text).append("\"");
    return error;
}

}  // namespace

std::optional<RunFigures> RunDownload(const RunOptions& options, std::string& error) {
    ServedBootLoader served(options.paced);
    const std::string entry = "COM" + std::to_string(kComNumber) + "=" + served.Device();
    setenv(platform::kPortMapVariable, entry.c_str(), 1);
    std::vector<WriteMark> writes;
    std::vector<ReplyMark> replies;
    writes.reserve(4096);
    replies.reserve(4096);
    RealTimeHost host;
    auto serial = std::make_unique<transport::CSerialPort>(host);
    MarkedLink link(*serial, writes);
    app::AppSettings settings;
    settings.userEdition = false;
    app::OrderContext order;
    app::MainWindowServices services{
        &link, [] { return std::vector<int>{kComNumber}; }, {}, nullptr, {}};
    double wholeMs = 0;
    const upgrade::ProgramPackets packets = upgrade::CutIntoPackets(ImageOf(options.imageBytes));
    {
        MarkedWindow window(host, settings, order, std::move(services), replies);
        window.Create();
        // The boot loader's answer fills the version line and stops all sending.
        if (!host.RunUntil([&] { return !window.Text(app::id::kBootVersion).empty(); },
                           kFindLimitMs)) {
            error = "the boot loader did not answer";
        } else {
            const auto start = Clock::now();
            upgrade::StartDownload(window.context(), packets);
            host.RunUntil([&] { return !window.linkState().upgradeActive; }, kDownloadLimitMs);
            wholeMs = MillisecondsBetween(start, Clock::now());
            if (!Ended(host)) error = NotEndedError(host, writes, replies);
        }
    }
    serial.reset();
    // A reader still waiting for the window's thread ends once its message has been taken.
    host.RunUntil([] { return false; }, 100);
    unsetenv(platform::kPortMapVariable);
    served.Stop();
    if (error.empty()) error = ModuleError(served.module(), packets);
    if (!error.empty()) return std::nullopt;
    std::optional<RunFigures> figures = Figures(writes, replies, error);
    if (figures) figures->wholeMs = wholeMs;
    return figures;
}

}  // namespace bench
