#pragma once
// One download of a program image as the tool runs it: the main window on a real-time host,
// the real serial driver on the slave side of a pseudo-terminal, and a simulated boot loader
// on the master side that answers at once. Nothing in the tool is changed; thin wrappers
// mark when the driver is handed each request and when the window takes each answer.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct RunOptions {
    std::size_t imageBytes = 800000;
    // The simulator holds every byte for its time on the line at the tool's speed, in both
    // directions; without it bytes pass at once and only the tool's own time and the idle
    // gaps remain.
    bool paced = true;
};

// The time around one packet after the first, in milliseconds.
struct PacketTurn {
    double handOver = 0;  // the reader asks the window to take an answer -> the window takes it
    double own = 0;       // the window takes the answer -> the next packet is handed to the driver
};

struct RunFigures {
    std::size_t packets = 0;
    // From the first packet handed to the driver to the window taking the last packet's answer.
    double packetPhaseMs = 0;
    // The packet phase's bytes on the wire at 115200 baud and 10 bits per byte, plus the
    // line's silence of 1 ms between each answer and the next packet.
    double wireLimitMs = 0;
    // From the start of the download to its end at 9600 baud.
    double wholeMs = 0;
    // Answers to packets that reached the window in another size than the simulator's six
    // bytes: in pieces, when the line fell idle inside one for longer than the read gap.
    std::size_t oddAnswers = 0;
    std::vector<PacketTurn> turns;
};

// Runs one download; nothing, with `error` saying why, when it did not complete or the module
// did not take the whole image.
std::optional<RunFigures> RunDownload(const RunOptions& options, std::string& error);

}  // namespace bench
