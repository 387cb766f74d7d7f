// raz_download_bench: the time an upgrade of an 800,000-byte image (1,563 packets) takes
// through the real serial driver and a simulated boot loader on a pseudo-terminal, against
// the time its bytes need on the wire at 115200 baud; and, without pacing, the tool's own
// time per packet.

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Help.h"
#include "bench/download/DownloadReport.h"
#include "bench/download/DownloadRun.h"

namespace {

constexpr int kDefaultRuns = 3;
constexpr int kMostRuns = 5;  // a paced run takes about 80 s

constexpr std::string_view kUsage =
    "usage: raz_download_bench [--runs N] [--mode paced|unpaced|both]\n"
    "  Times a whole program download (800000 bytes) through the serial driver to a simulated\n"
    "  boot loader on a pseudo-terminal; paced answers at the line's rate (about 80 s a run).\n"
    "  N from 1 to 5 (default 3); mode default both\n";

struct Options {
    int runs = kDefaultRuns;
    bool paced = true;
    bool unpaced = true;
};

std::optional<int> ParseRuns(std::string_view text) {
    int runs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), runs);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (runs < 1 || runs > kMostRuns) return std::nullopt;
    return runs;
}

std::optional<Options> Parse(const std::vector<std::string_view>& arguments) {
    Options options;
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const std::string_view value = arguments[i + 1];
        if (arguments[i] == "--runs") {
            const auto runs = ParseRuns(value);
            if (!runs) return std::nullopt;
            options.runs = *runs;
        } else if (arguments[i] == "--mode" &&
                   (value == "paced" || value == "unpaced" || value == "both")) {
            options.paced = value != "unpaced";
            options.unpaced = value != "paced";
        } else {
            return std::nullopt;
        }
    }
    if (arguments.size() % 2 != 0) return std::nullopt;
    return options;
}

// Runs `runs` downloads in one mode and prints them; false when one did not complete.
bool RunMode(const Options& options, bool paced) {
    const std::string_view mode = paced ? "paced" : "unpaced";
    std::vector<bench::RunFigures> runs;
    for (int run = 1; run <= options.runs; ++run) {
        std::string error;
        const auto figures = bench::RunDownload({800000, paced}, error);
        if (!figures) {
            std::cerr << "raz_download_bench: " << mode << " run " << run << ": " << error << "\n";
            return false;
        }
        bench::PrintRun(std::cout, mode, run, *figures);
        runs.push_back(*figures);
    }
    bench::PrintSummary(std::cout, mode, paced, runs);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::PrintedHelp(argc, argv, kUsage)) return 0;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::optional<Options> options = Parse(arguments);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    std::cout << "800000-byte image, 1563 packets of 516 bytes at 115200 baud; simulated boot "
                 "loader on a pseudo-terminal, answers of 6 bytes at once\n";
    bool ok = true;
    if (options->unpaced) ok = RunMode(*options, false) && ok;
    if (options->paced) ok = RunMode(*options, true) && ok;
    return ok ? 0 : 1;
}
