#pragma once
// What the download bench prints: one line per run and the medians over the runs.

#include <ostream>
#include <string_view>
#include <vector>

#include "bench/download/DownloadRun.h"

namespace bench {

// The packet phase against the wire-time limit is worth a target only when the simulator
// paces the bytes.
constexpr double kTargetRatio = 1.01;

void PrintRun(std::ostream& out, std::string_view mode, int run, const RunFigures& figures);

// Medians over `runs`; with `paced`, whether the median ratio meets kTargetRatio.
void PrintSummary(std::ostream& out, std::string_view mode, bool paced,
                  const std::vector<RunFigures>& runs);

}  // namespace bench
