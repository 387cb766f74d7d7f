/*
 * Turns the figures of measured downloads into text: a two-line entry for a single run and one
 * summary line over several. Small helpers pull one value per packet or per run into a plain list,
 * and the percentile functions reduce that list to the number printed. The paced summary also
 * holds the median ratio against kTargetRatio. Nothing is kept between calls.
 */
#include "bench/download/DownloadReport.h"

#include "bench/support/Percentile.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace bench {
namespace {

std::vector<double> TurnValues(const RunFigures& figures,
                               const std::function<double(const PacketTurn&)>& part) {
    std::vector<double> values;
    values.reserve(figures.turns.size());
    for (const PacketTurn& turn : figures.turns) values.push_back(part(turn));
    return values;
}

std::vector<double> RunValues(const std::vector<RunFigures>& runs,
                              const std::function<double(const RunFigures&)>& value) {
    std::vector<double> values;
    for (const RunFigures& run : runs) values.push_back(value(run));
    return values;
}

// The divisor is at least 1 for figures from RunDownload, which returns none when no packet was
// answered.
double PerPacketMs(const RunFigures& f) {
    return f.packetPhaseMs / static_cast<double>(f.packets);
}

// At 1.0 the line is the only cost. A 516-byte packet with a 6-byte answer adds 522 * 10 / 115.2 +
// 1, about 46.3 ms, to the limit.
double Ratio(const RunFigures& f) {
    return f.packetPhaseMs / f.wireLimitMs;
}

// Adds the two parts within each packet before taking the median, since the sum of two separate
// medians can differ from it.
double OwnMedian(const RunFigures& f) {
    return Median(TurnValues(f, [](const PacketTurn& t) { return t.handOver + t.own; }));
}

template <class... Values>
std::string Format(const char* format, Values... values) {
    // snprintf cuts the text after 199 characters, so a longer line needs a larger buffer.
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

void PrintRun(std::ostream& out, std::string_view mode, int run, const RunFigures& f) {
    const auto handOver = TurnValues(f, [](const PacketTurn& t) { return t.handOver; });
    const auto own = TurnValues(f, [](const PacketTurn& t) { return t.own; });
    out << mode << " run " << run << ": " << f.packets << " packets (" << f.oddAnswers
        << " answers in pieces)"
        << Format(", packet phase %.1f ms, wire limit %.1f ms, ratio %.3f, %.2f ms per packet\n",
                  f.packetPhaseMs, f.wireLimitMs, Ratio(f), PerPacketMs(f))
        << Format(
               "  whole download %.1f ms; hand-over %.3f / %.3f ms, answer to next packet "
               "%.3f / %.3f ms",
               f.wholeMs, Median(handOver), Percentile(handOver, 0.99), Median(own),
               Percentile(own, 0.99))
        << " (median / p99)\n";
}

void PrintSummary(std::ostream& out, std::string_view mode, bool paced,
                  const std::vector<RunFigures>& runs) {
    if (runs.empty()) return;
    const double ratio = Median(RunValues(runs, Ratio));
    out << mode << ", median of " << runs.size() << " runs:"
        << Format(" %.2f ms per packet, tool's own time %.3f ms per packet",
                  Median(RunValues(runs, PerPacketMs)), Median(RunValues(runs, OwnMedian)));
    if (paced) {
        // The verdict uses the unrounded ratio: 1.0104 prints as 1.010 but counts as missed.
        out << Format(", ratio to the wire-time limit %.3f (target at most %.2f: ", ratio,
                      kTargetRatio)
            << (ratio <= kTargetRatio ? "met)" : "missed)");
    }
    out << "\n";
}

}  // namespace bench
