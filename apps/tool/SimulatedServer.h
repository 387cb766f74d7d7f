#pragma once
// How the simulated line serves its module: one implementation file per system.

#include <memory>
#include <string>

#include "kit/Host.h"
#include "link/SerialLink.h"
#include "sim/Module.h"

namespace tool {

class SimulatedServer {
  public:
    // Starts serving `module` as "COM<comNumber>"; the module must outlive the server. Throws
    // std::system_error when the system cannot serve it.
    static std::unique_ptr<SimulatedServer> Start(sim::Module& module, int comNumber);
    // Stops serving and waits for whatever served the module.
    virtual ~SimulatedServer() = default;
    SimulatedServer() = default;
    SimulatedServer(const SimulatedServer&) = delete;
    SimulatedServer& operator=(const SimulatedServer&) = delete;

    virtual std::string Device() const = 0;
    virtual std::unique_ptr<devlink::SerialLink> MakePort(kit::Host& host) = 0;
};

}  // namespace tool
