#pragma once
// What the traffic monitor shows of the record (one function, one direction) and the text
// file it saves, the same for every view of the monitor.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/TrafficRecord.h"

namespace devlink {

struct TrafficFilter {
    // A function code: only frames of that function (no events); nothing: every item.
    std::optional<std::uint8_t> function;
    std::optional<TrafficDirection> direction;

    bool Matches(const TrafficEntry& entry) const;
};

// Writes `entries` to `utf8Path`, one FormatTrafficLine a line, as the monitor saves what it
// shows; false when the file cannot be written.
bool SaveTrafficLines(const std::string& utf8Path, const std::vector<TrafficEntry>& entries);

}  // namespace devlink
