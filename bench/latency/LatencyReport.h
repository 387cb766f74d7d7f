#pragma once
// The figures of a run: median, 99th percentile and maximum of each part of the turnaround,
// and the two targets.

#include <iosfwd>
#include <vector>

#include "bench/latency/Transactions.h"

namespace bench {

struct Spread {
    Duration median;
    Duration p99;
    Duration max;
};

// Nearest-rank percentiles of `values`; all zero when there are none.
Spread SpreadOf(std::vector<Duration> values);

// The targets: the tool's own processing under 1 ms, and a reply in the window no later than
// the driver's idle gap plus 2 ms after its last byte, both at the 99th percentile.
constexpr Duration kOwnProcessingTarget{1.0};
constexpr Duration kDeliveryAllowance{2.0};

// Writes the table of `turnarounds` for a line whose idle gap is `idleGap`.
void PrintReport(std::ostream& out, const Turnarounds& turnarounds, Duration idleGap);

}  // namespace bench
