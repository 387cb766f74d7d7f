#include "apps/tool/SimulatedLine.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialPorts.h"
#include "sim/PtyServer.h"

namespace tool {
namespace {

constexpr int kFirstSimulatedCom = 9;

int FreeComNumber() {
    const std::vector<platform::SerialPortEntry> ports = platform::ListSerialPorts();
    int number = kFirstSimulatedCom;
    while (std::any_of(ports.begin(), ports.end(),
                       [&](const platform::SerialPortEntry& p) { return p.number == number; })) {
        ++number;
    }
    return number;
}

void PutFirstInPortMap(int number, const std::string& device) {
    const char* existing = std::getenv(platform::kPortMapVariable);
    std::string map = "COM" + std::to_string(number) + "=" + device;
    if (existing != nullptr && *existing != '\0') map += std::string(";") + existing;
    setenv(platform::kPortMapVariable, map.c_str(), 1);
}

}  // namespace

SimulatedLine::SimulatedLine() : module_(sim::Model::RAZ6100, 1), comNumber_(FreeComNumber()) {
    PutFirstInPortMap(comNumber_, terminal_.SlavePath());
    module_.SetTimeSource(platform::TickMilliseconds);  // the module's clock runs in real time
    server_ = std::thread([this] {
        sim::PtyServerOptions options;
        options.endOnHangUp = false;  // the tool reopens the line whenever it changes speed
        sim::PtyServer(module_, terminal_, options, [this] { return stop_.load(); }).Run();
    });
    try {
        meter_ = std::make_unique<sim::MeterThread>(sim::Meter::OnFreeLoopback(module_));
    } catch (...) {
        stop_ = true;
        server_.join();
        throw;
    }
}

SimulatedLine::~SimulatedLine() {
    stop_ = true;
    server_.join();
}

}  // namespace tool
