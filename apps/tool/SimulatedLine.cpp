/*
 * Ties the lifetimes of a simulated module, the server that offers it on a COM number and the
 * measuring instrument that reads it. Server and instrument both work on the one module held here,
 * so it is built first and destroyed last.
 */
#include "apps/tool/SimulatedLine.h"

#include <algorithm>
#include <vector>

#include "apps/tool/SimulatedServer.h"
#include "platform/SerialPorts.h"

namespace tool {
namespace {

constexpr int kFirstSimulatedCom = 9;

int FreeComNumber() {
    const std::vector<platform::SerialPortEntry> ports = platform::ListSerialPorts();
    int number = kFirstSimulatedCom;
    // The list is read once and searched again for each candidate: with 9 and 10 taken, the result
    // is 11.
    while (std::any_of(ports.begin(), ports.end(),
                       [&](const platform::SerialPortEntry& p) { return p.number == number; })) {
        ++number;
    }
    return number;
}

}  // namespace

// Members are built in the order the class declares them, which this list relies on: the number is
// chosen before the server may add it to the port map, and the module exists before anything uses
// it.
SimulatedLine::SimulatedLine()
    : module_(sim::Model::RAZ6100, 1),
      comNumber_(FreeComNumber()),
      server_(SimulatedServer::Start(module_, comNumber_)),
      meter_(std::make_unique<sim::MeterThread>(sim::Meter::OnFreeLoopback(module_))) {}

// The instrument stops first, then the server.
SimulatedLine::~SimulatedLine() {
    meter_.reset();
    server_.reset();
}

std::string SimulatedLine::Device() const {
    return server_->Device();
}

std::unique_ptr<devlink::SerialLink> SimulatedLine::MakePort(kit::Host& host) {
    return server_->MakePort(host);
}

}  // namespace tool
