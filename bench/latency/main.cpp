// raz_latency_bench: the tool's own delay from the last byte of a module's reply to the first
// byte of its next request, measured in real time with the Qt host (offscreen), the real
// serial driver and a simulated module on a pseudo-terminal. The tool polls the module's I/O
// image back to back; each turnaround is cut into the driver's idle gap, the hand-over to the
// window, the reply handling, the send timer, the send step and the write to the line.

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/AppSettings.h"
#include "bench/Help.h"
#include "bench/latency/LatencyReport.h"
#include "bench/latency/TimedHost.h"
#include "bench/latency/TimedLink.h"
#include "bench/latency/TimedModule.h"
#include "bench/latency/TimedWindow.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "link/TrafficRecord.h"
#include "platform/SerialPorts.h"
#include "qtview/QtHost.h"
#include "qtview/RuntimeDirectory.h"
#include "transport/SerialPort.h"

namespace {

constexpr std::size_t kDefaultTurnarounds = 1000;
constexpr std::size_t kMostTurnarounds = 5000;  // about five minutes
// The start-up reads and the first polls, with their first-time allocations, are left out.
constexpr std::size_t kWarmUp = 10;
constexpr std::size_t kMarksPerTurnaround = 10;  // eight, with room to spare
constexpr int kComNumber = 9;
constexpr bench::Duration kNormalIdleGap{50.0};
// A turnaround takes about 65 ms; a run that takes three times as long has stalled.
constexpr int kGuardMsPerTurnaround = 200;
constexpr int kGuardBaseMs = 30000;

constexpr std::string_view kUsage =
    "usage: raz_latency_bench [--record] [--transactions N]   (N from 1 to 5000, default 1000)\n"
    "  Times request-to-reply turnarounds of the main window against a simulated module on a\n"
    "  pseudo-terminal, through the real driver and the Qt host.\n"
    "  --record  the traffic monitor's record follows the link, as in the tool\n";

std::optional<std::size_t> ParseCount(const std::vector<std::string_view>& arguments) {
    if (arguments.empty()) return kDefaultTurnarounds;
    if (arguments.size() != 2 || arguments[0] != "--transactions") return std::nullopt;
    std::size_t count = 0;
    const std::string_view text = arguments[1];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (count == 0 || count > kMostTurnarounds) return std::nullopt;
    return count;
}

std::vector<int> ListPortNumbers() {
    std::vector<int> numbers;
    for (const platform::SerialPortEntry& entry : platform::ListSerialPorts()) {
        numbers.push_back(entry.number);
    }
    return numbers;
}

// Runs the tool until `replies` blocks have been handled since the module was found, or says
// why it could not.
void RunTool(bench::Timeline& timeline, std::size_t replies, bool record) {
    qtview::QtHost qtHost;
    qtHost.SetInteractive(false);
    bench::TimedHost host(qtHost, timeline);
    transport::CSerialPort serial(host);
    bench::TimedLink link(serial, timeline);
    app::AppSettings settings;
    app::OrderContext order;
    devlink::TrafficRecord traffic(devlink::TrafficRecord::kDefaultCapacity,
                                   devlink::SteadyMicroseconds);
    app::MainWindowServices services{&link, ListPortNumbers, {}, record ? &traffic : nullptr, {}};
    bool stalled = false;
    {
        bench::TimedWindow window(host, settings, order, std::move(services), timeline);
        std::size_t handled = 0;
        // The next poll is queued as soon as a reply is handled, so that the send timer always
        // finds a request waiting.
        window.SetAfterReply([&] {
            const auto& module = window.linkState().currentModule;
            if (!module) return;
            if (++handled >= replies) {
                QCoreApplication::quit();
                return;
            }
            window.engine().Queue(devlink::IoPoll(module->address), devlink::tag::kIoPoll);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            stalled = true;
            QCoreApplication::quit();
        });
        guard.start(kGuardBaseMs + kGuardMsPerTurnaround * static_cast<int>(replies));
        if (qtHost.Show(window) == nullptr) {
            std::cerr << "raz_latency_bench: the main window did not open\n";
            return;
        }
        QCoreApplication::exec();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (stalled) std::cerr << "raz_latency_bench: the run stalled; figures so far follow\n";
}

int Measure(std::size_t turnarounds, bool record) {
    bench::Timeline timeline(kMarksPerTurnaround * (turnarounds + kWarmUp));
    try {
        bench::TimedModule module(timeline);
        const std::string entry = "COM" + std::to_string(kComNumber) + "=" + module.Device();
        setenv(platform::kPortMapVariable, entry.c_str(), 1);
        RunTool(timeline, turnarounds + kWarmUp + 1, record);
    } catch (const std::system_error& error) {
        std::cerr << "raz_latency_bench: no pseudo-terminal: " << error.what() << '\n';
        return 1;
    }
    const bench::Turnarounds result = bench::Rebuild(timeline.Sorted(), kWarmUp);
    std::cout << "I/O polls (8-byte request, 29-byte reply) at 9600 baud, normal read mode ("
              << kNormalIdleGap.count() << " ms idle gap), traffic "
              << (record ? "recorded" : "not recorded") << "\n";
    bench::PrintReport(std::cout, result, kNormalIdleGap);
    return result.complete.size() >= turnarounds ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::PrintedHelp(argc, argv, kUsage)) return 0;
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto recordOption = std::find(arguments.begin(), arguments.end(), "--record");
    const bool record = recordOption != arguments.end();
    if (record) arguments.erase(recordOption);
    const std::optional<std::size_t> turnarounds = ParseCount(arguments);
    if (!turnarounds) {
        std::cerr << kUsage;
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a measurement needs no screen
    qtview::EnsureRuntimeDirectory();
    QApplication application(argc, argv);
    return Measure(*turnarounds, record);
}
