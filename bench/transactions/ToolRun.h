#pragma once
// Exchanges of one kind after another as the tool runs them: the main window on a real-time
// host, the real serial driver on a line to a module simulator. Each kind's requests are
// queued back to back: the next is queued as the answer to the one before comes in, so that
// the send step always finds it waiting. Nothing in the tool is changed; a thin wrapper marks
// each request handed to the driver.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/Frames.h"

namespace bench {

struct ExchangeKind {
    const char* name;
    devlink::Frame request;  // to module address 1
    int tag;
};

// Parameter read, I/O read, clock read and an output write.
std::vector<ExchangeKind> ExchangeKinds();

struct KindCycles {
    std::string name;
    std::size_t requestBytes = 0;
    std::size_t replyBytes = 0;
    std::vector<double> cyclesMs;  // from one request handed to the driver to the next
};

// Runs `exchanges` exchanges of every kind against the module on `device` (a serial device
// path) at `baud`; nothing, with `error` saying why, when the module was not found or an
// exchange failed.
std::optional<std::vector<KindCycles>> RunTool(const std::string& device, int baud,
                                               std::size_t exchanges, std::string& error);

}  // namespace bench
