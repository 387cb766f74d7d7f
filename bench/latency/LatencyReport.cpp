/*
 * Prints a latency table from recorded turnarounds, then checks two of its figures against
 * targets. Each row pairs a label with a function that picks one duration out of a turnaround; the
 * picked values are gathered, sorted and reduced to median, 99th percentile and maximum. The two
 * target lines reuse the selectors of their table rows, so both show the same p99.
 */
#include "bench/latency/LatencyReport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <ostream>
#include <string>

namespace bench {
namespace {

using Part = std::function<Duration(const Turnaround&)>;

struct Row {
    const char* name;
    Part part;
};

Spread SpreadOfPart(const std::vector<Turnaround>& all, const Part& part) {
    std::vector<Duration> values;
    values.reserve(all.size());
    for (const Turnaround& t : all) values.push_back(part(t));
    return SpreadOf(std::move(values));
}

// The widths 48 and 10 match the heading in PrintReport; change them together.
void PrintRow(std::ostream& out, const char* name, const Spread& s) {
    out << "  " << std::left << std::setw(48) << name << std::right << std::fixed
        << std::setprecision(3) << std::setw(10) << s.median.count() << std::setw(10)
        << s.p99.count() << std::setw(10) << s.max.count() << '\n';
}

// `inclusive`: the limit itself still meets the target.
void PrintTarget(std::ostream& out, const char* what, Duration p99, Duration limit,
                 bool inclusive) {
    // Compares the unrounded value, so a p99 just over the limit can print as equal to it and
    // still be MISSED.
    const bool met = inclusive ? p99 <= limit : p99 < limit;
    out << "  " << what << ": p99 " << std::fixed << std::setprecision(3) << p99.count()
        << " ms, target " << (inclusive ? "<= " : "< ") << limit.count()
        << " ms: " << (met ? "met" : "MISSED") << '\n';
}

}  // namespace

Spread SpreadOf(std::vector<Duration> values) {
    // Both rank and back() need at least one value.
    if (values.empty()) return {};
    std::ranges::sort(values);
    // Nearest rank without interpolation: of 10 values the median is ceil(5.0) = 5, so values[4],
    // and p99 is ceil(9.9) = 10, so values[9], the maximum. The clamp keeps the subscript inside
    // the vector.
    const auto rank = [&](double p) {
        const auto index =
            static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
        return values[std::clamp<std::size_t>(index, 1, values.size()) - 1];
    };
    return {rank(0.5), rank(0.99), values.back()};
}

void PrintReport(std::ostream& out, const Turnarounds& turnarounds, Duration idleGap) {
    const std::vector<Turnaround>& all = turnarounds.complete;
    out << "turnarounds measured: " << all.size()
        << " (left out as irregular: " << turnarounds.irregular << ")\n";
    out << "  " << std::left << std::setw(48) << "part (ms)" << std::right << std::setw(10)
        << "median" << std::setw(10) << "p99" << std::setw(10) << "max" << '\n';
    const Part ownProcessing = [](const Turnaround& t) { return t.OwnProcessing(); };
    const Part delivery = [](const Turnaround& t) { return t.Delivery(); };
    const Row rows[] = {
        {"driver idle gap (last byte -> block read)",
         [](const Turnaround& t) { return t.idleGap; }},
        {"hand-over to the window (WM_PORT_DATA)", [](const Turnaround& t) { return t.handOver; }},
        {"reply handling", [](const Turnaround& t) { return t.replyHandling; }},
        {"send timer (timer 3, 10 ms)", [](const Turnaround& t) { return t.sendTimer; }},
        {"send step (timer -> QueueWrite)", [](const Turnaround& t) { return t.sendStep; }},
        {"to the line (QueueWrite -> first byte)", [](const Turnaround& t) { return t.toLine; }},
        {"total (last reply byte -> first request byte)",
         [](const Turnaround& t) { return t.Total(); }},
        {"own processing (reply handling + send step)", ownProcessing},
        {"delivery (last reply byte -> handling starts)", delivery},
    };
    // Each row is sorted on its own, so the medians of the parts need not add up to the median of
    // the total.
    for (const Row& row : rows) PrintRow(out, row.name, SpreadOfPart(all, row.part));
    out << "targets:\n";
    PrintTarget(out, "own processing", SpreadOfPart(all, ownProcessing).p99, kOwnProcessingTarget,
                false);
    // Delivery includes the driver's wait for the line to fall idle, so the limit grows with
    // idleGap.
    PrintTarget(out, "delivery", SpreadOfPart(all, delivery).p99, idleGap + kDeliveryAllowance,
                true);
}

}  // namespace bench
