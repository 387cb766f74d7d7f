#pragma once
// A simulated module the tool finds on a COM port of its own, and the measuring instrument
// wired to its analogue outputs, on a loopback address of its own. On POSIX systems the module
// is served on a new pseudo-terminal by a thread of its own, listed first in the port map, and
// the tool reaches it through its real serial driver; on Windows, which has no pseudo-terminal,
// the tool's port hands that COM number's requests straight to the module.

#include <memory>
#include <string>

#include "kit/Host.h"
#include "link/SerialLink.h"
#include "sim/MeterThread.h"
#include "sim/Module.h"

namespace tool {

class SimulatedServer;  // the system's way of serving the module

class SimulatedLine {
  public:
    // Takes the first COM number from 9 on that no port uses and starts serving the module
    // there, the instrument too. Throws std::system_error when no pseudo-terminal or no free
    // loopback address can be had.
    SimulatedLine();
    // Stops serving and waits for the server.
    ~SimulatedLine();
    SimulatedLine(const SimulatedLine&) = delete;
    SimulatedLine& operator=(const SimulatedLine&) = delete;

    int ComNumber() const { return comNumber_; }
    // Where the module is served, for the person ("/dev/pts/4", "in-process").
    std::string Device() const;
    // The instrument's address ("127.0.0.N"), for mip and vip.
    std::string MeterAddress() const { return meter_->meter().AddressText(); }
    // The serial port the tool is to use: it reaches the module on ComNumber() and the
    // system's ports on every other number. `host` must outlive the port; the line too.
    std::unique_ptr<devlink::SerialLink> MakePort(kit::Host& host);

  private:
    sim::Module module_;
    int comNumber_;
    std::unique_ptr<SimulatedServer> server_;
    std::unique_ptr<sim::MeterThread> meter_;
};

}  // namespace tool
