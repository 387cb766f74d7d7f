#pragma once
// A simulated module served on a new pseudo-terminal by a thread of its own, listed first in
// the port map so that the tool finds it at once, and the measuring instrument wired to its
// analogue outputs, on a loopback address of its own.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/PseudoTerminal.h"
#include "sim/MeterThread.h"
#include "sim/Module.h"

namespace tool {

class SimulatedLine {
  public:
    // Opens the pseudo-terminal, puts "COM<n>=<device>" first in RAZ6100_PORTS (n: the first
    // number from 9 on that no port uses) and starts serving, the instrument too. Throws
    // std::system_error when no pseudo-terminal or no free loopback address can be had.
    SimulatedLine();
    // Stops the server and waits for it.
    ~SimulatedLine();
    SimulatedLine(const SimulatedLine&) = delete;
    SimulatedLine& operator=(const SimulatedLine&) = delete;

    int ComNumber() const { return comNumber_; }
    const std::string& Device() const { return terminal_.SlavePath(); }
    // The instrument's address ("127.0.0.N"), for mip and vip.
    std::string MeterAddress() const { return meter_->meter().AddressText(); }

  private:
    sim::Module module_;
    platform::PseudoTerminal terminal_;
    int comNumber_;
    std::atomic<bool> stop_{false};
    std::thread server_;
    std::unique_ptr<sim::MeterThread> meter_;
};

}  // namespace tool
