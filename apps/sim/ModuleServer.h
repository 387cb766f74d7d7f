#pragma once
// Serves a simulated module on the master side of a pseudo-terminal: gathers each request
// frame (it ends when the line stays idle), lets the module answer after its reply delay and
// writes the answer back, optionally paced at the line's baud rate.

#include <cstdint>
#include <vector>

#include "platform/PseudoTerminal.h"
#include "sim/Module.h"

namespace simapp {

class ModuleServer {
  public:
    // Module and terminal must outlive the server.
    ModuleServer(sim::Module& module, platform::PseudoTerminal& terminal, bool pace);

    // Runs until a stop signal (SIGINT, SIGTERM) or until the tool has closed the line for
    // good: a hang-up that lasts longer than a reopening of the port takes.
    void Run();

  private:
    std::vector<std::uint8_t> GatherFrame();
    void Answer(const std::vector<std::uint8_t>& request);
    void Send(const std::vector<std::uint8_t>& reply);
    bool ReopenedSoon();
    int FrameGapMs() const;

    sim::Module& module_;
    platform::PseudoTerminal& terminal_;
    bool pace_;
};

}  // namespace simapp
