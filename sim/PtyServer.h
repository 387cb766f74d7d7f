#pragma once
// Serves a simulated module on the master side of a pseudo-terminal: gathers each request
// frame (it ends when the line stays idle), lets the module answer its reply delay after the
// request's end and writes the answer back, optionally taking the time its bytes need on the
// line.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/PseudoTerminal.h"
#include "sim/Module.h"

namespace sim {

struct PtyServerOptions {
    // An answer takes its time on the line at the tool's settings: it is written whole once
    // its last byte would have arrived. A module's UART sends a frame without a pause; written
    // byte by byte, a server thread held up between two bytes would open a gap in the frame
    // that the tool's reader takes for its end.
    bool pace = false;
    bool endOnHangUp = true;  // the tool closing the line for good ends the server
    // A request ends when its bytes would have taken their time on the line, counted from its
    // first byte, as a module on a real line hears the last byte only then; the reply delay
    // runs from there.
    bool paceRequests = false;
};

class PtyServer {
  public:
    // Module and terminal must outlive the server. `stopRequested` is asked between frames
    // and at least every 100 ms; it may be called from the server's thread.
    PtyServer(Module& module, platform::PseudoTerminal& terminal, PtyServerOptions options,
              std::function<bool()> stopRequested);

    // Runs until `stopRequested` says so, or (with endOnHangUp) until the tool has closed the
    // line for good: a hang-up that lasts longer than a reopening of the port takes.
    void Run();

  private:
    std::vector<std::uint8_t> GatherFrame();
    void Answer(const std::vector<std::uint8_t>& request);
    void Send(const std::vector<std::uint8_t>& reply, std::chrono::steady_clock::time_point starts);
    bool ReopenedSoon();
    int FrameGapMs() const;

    std::chrono::steady_clock::duration OnLine(std::size_t bytes) const;
    void SleepUntilUnlessStopped(std::chrono::steady_clock::time_point end) const;

    Module& module_;
    platform::PseudoTerminal& terminal_;
    PtyServerOptions options_;
    std::function<bool()> stopRequested_;
    std::chrono::steady_clock::time_point frameStarted_;  // first byte of the frame gathered last
};

}  // namespace sim
