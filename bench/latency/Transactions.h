#pragma once
// The tool's delay between a reply and the next request, cut into its parts, rebuilt from
// the time-ordered marks of a run.

#include <chrono>
#include <cstddef>
#include <vector>

#include "bench/latency/Timeline.h"

namespace bench {

using Duration = std::chrono::duration<double, std::milli>;

// From the last byte of a reply to the first byte of the next request, in order.
struct Turnaround {
    Duration idleGap;        // reply written -> the reader has read the block (its idle gap ended)
    Duration handOver;       // the reader asks -> the window starts handling WM_PORT_DATA
    Duration replyHandling;  // WM_PORT_DATA handling
    Duration sendTimer;      // handling ended -> the send timer fires
    Duration sendStep;       // the send timer fires -> the request is handed to the port
    Duration toLine;         // handed to the port -> its first byte is on the line

    Duration Total() const {
        return idleGap + handOver + replyHandling + sendTimer + sendStep + toLine;
    }
    // The tool's own work on the user-interface thread.
    Duration OwnProcessing() const { return replyHandling + sendStep; }
    // From the reply's last byte until the window has it.
    Duration Delivery() const { return idleGap + handOver; }
};

struct Turnarounds {
    std::vector<Turnaround> complete;
    // Replies whose marks did not follow the one expected order (a block split in two, a
    // request sent without the send timer); they are left out.
    std::size_t irregular = 0;
};

// Rebuilds every turnaround from `events` (time order), leaving out the first `warmUp`.
Turnarounds Rebuild(const std::vector<Event>& events, std::size_t warmUp);

}  // namespace bench
