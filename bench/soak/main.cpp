// raz_soak_bench: the tool's main window against a simulated module under virtual time for N
// transactions. The I/O poll runs throughout, the parameters are read and written in turn and
// a program download runs every so often. Prints the heap and the resident size at intervals
// and every message box the run showed, with how often. Built with AddressSanitizer (the dev
// preset), LeakSanitizer checks the whole run for leaks at exit.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "bench/Help.h"
#include "bench/soak/Memory.h"
#include "kit/VirtualHost.h"
#include "sim/LinkedPort.h"
#include "sim/Module.h"

namespace {

namespace id = app::id;

constexpr std::string_view kUsage =
    "usage: raz_soak_bench [--transactions N] [--report-every N] [--download-every N]\n"
    "  Runs the main window against a simulated module under virtual time and reports its\n"
    "  resident memory as the transactions go by.\n"
    "  defaults: 1000000 transactions, a report every tenth of them, a download every 20000\n";

constexpr std::int64_t kCycleMs = 1000;
constexpr std::size_t kImageBytes = 1500;  // three packets

struct Options {
    std::uint64_t transactions = 1000000;
    std::uint64_t reportEvery = 0;  // 0: a tenth of the transactions
    std::uint64_t downloadEvery = 20000;
};

// The whole text must be a positive number: "20x" stops short of the end, "0" fails the last test
// and a value beyond 64 bits sets the error, so each gives nullopt.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    // Options come in name and value pairs; the bound i + 1 < argc keeps the read of the value
    // inside argv.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const auto value = ParseCount(argv[i + 1]);
        if (!value) return std::nullopt;
        if (name == "--transactions") {
            options.transactions = *value;
        } else if (name == "--report-every") {
            options.reportEvery = *value;
        } else if (name == "--download-every") {
            options.downloadEvery = *value;
        } else {
            return std::nullopt;
        }
    }
    // The program name plus whole pairs makes argc odd. A lone "--transactions" gives argc 2, so
    // the loop never runs and the missing value is caught here.
    if (argc % 2 == 0) return std::nullopt;
    // Worked out after parsing, so it follows the final transaction count whatever the option
    // order: 1000000 gives 100000, while 5 would give 0 and is raised to 1.
    if (options.reportEvery == 0)
        options.reportEvery = std::max<std::uint64_t>(1, options.transactions / 10);
    return options;
}

// The process id in the name keeps runs going on at the same time from sharing an image.
std::filesystem::path WriteImage() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("raz_soak_" + std::to_string(::getpid()) + ".BIN");
    std::vector<char> image(kImageBytes);
    // The low byte steps by 7 from 3: index 36 gives 255 and index 37 gives 262, kept as 6. As 7
    // is odd, all 256 byte values occur before the pattern repeats.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + 3);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(image.data(), static_cast<std::streamsize>(image.size()));
    return path;
}

// The factory edition's window and a simulated RAZ6100 at address 1 on COM9; every request
// the tool writes is counted.
struct Soak {
    // Order matters here: the port is built on the host and the module, and the window comes after
    // the objects it is given, so it is destroyed before them.
    kit::VirtualHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, 9};
    app::AppSettings settings;
    app::OrderContext order;
    std::unique_ptr<app::ZERO6100VOZUza> window;
    std::uint64_t transactions = 0;
    // Keyed by message text, so repeats of one message raise a count instead of adding entries as
    // the run goes on.
    std::map<std::string, std::uint64_t> boxes;

    Soak() {
        settings.userEdition = false;
        // Set before the window is created, so that requests written during start-up count too.
        port.SetWriteObserver([this](std::span<const std::uint8_t>) { ++transactions; });
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [] { return std::vector<int>{9}; };
        services.settingsPath = "/nonexistent/VOD6100.spi";
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        window->Create();
    }

    // Runs one cycle of virtual time and moves the boxes it showed into the tally.
    void Run(std::int64_t ms) {
        host.Advance(ms);
        for (const auto& box : host.Boxes()) ++boxes[box.text];
        // Without this the next cycle would count the same boxes again.
        host.answers().ClearLog();
    }
};

void Report(const Soak& soak, std::int64_t virtualMs) {
    const bench::MemorySample memory = bench::SampleMemory();
    std::printf("%12llu transactions  %9lld s virtual  heap %8zu KiB  resident %8zu KiB\n",
                static_cast<unsigned long long>(soak.transactions),
                static_cast<long long>(virtualMs / 1000), memory.heapBytes / 1024,
                memory.residentBytes / 1024);
    // Shows progress at once even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::PrintedHelp(argc, argv, kUsage)) return 0;
    const auto options = Parse(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    const std::filesystem::path image = WriteImage();
    std::int64_t virtualMs = 0;
    std::uint64_t downloads = 0;
    bool moduleKept = false;
    {
        // Lives in an inner scope so that the window is gone before the image file is removed.
        Soak soak;
        // Start-up time before the first click; the report after it is the baseline for later
        // figures.
        soak.Run(2500);
        virtualMs += 2500;
        Report(soak, virtualMs);
        std::uint64_t nextReport = options->reportEvery;
        std::uint64_t nextDownload = options->downloadEvery;
        // The count rises through the port's write observer while a cycle runs, so one cycle can
        // add several and the run may end slightly above the target.
        for (std::uint64_t cycle = 0; soak.transactions < options->transactions; ++cycle) {
            // A due download takes the place of that cycle's parameter work. Otherwise cycles 1,
            // 5, 9 read the parameters, cycles 3, 7, 11 write them, and even cycles click nothing.
            if (soak.transactions >= nextDownload) {
                soak.window->SetText(id::kProgramPath, image.string());
                soak.window->UserClick(id::kUpgrade);
                // Steps from the previous threshold, not from the current count, so an overshoot
                // does not build up: a download started at 20003 still leaves the next one due at
                // 40000.
                nextDownload += options->downloadEvery;
                ++downloads;
            } else if (cycle % 4 == 1) {
                soak.window->UserClick(id::kReadParameters);
            } else if (cycle % 4 == 3) {
                soak.window->UserClick(id::kModifyParameters);
            }
            soak.Run(kCycleMs);
            virtualMs += kCycleMs;
            if (soak.transactions >= nextReport) {
                Report(soak, virtualMs);
                nextReport += options->reportEvery;
            }
        }
        // Read while the window still exists; it also decides the exit code, so a run that ends
        // with no module selected returns 1.
        moduleKept = soak.window->linkState().currentModule.has_value();
        std::printf("downloads started: %llu; module still selected: %s\nboxes shown:\n",
                    static_cast<unsigned long long>(downloads), moduleKept ? "yes" : "no");
        for (const auto& [text, count] : soak.boxes) {
            std::printf("  %8llu  %s\n", static_cast<unsigned long long>(count), text.c_str());
        }
    }
    std::filesystem::remove(image);
    return moduleKept ? 0 : 1;
}
