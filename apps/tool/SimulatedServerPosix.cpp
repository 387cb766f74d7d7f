// The module on a new pseudo-terminal, listed first in the port map; the tool opens it with
// its real serial driver.

#include <atomic>
#include <cstdlib>
#include <thread>

#include "apps/tool/SimulatedServer.h"
#include "platform/Clock.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialPorts.h"
#include "sim/PtyServer.h"
#include "transport/SerialPort.h"

namespace tool {
namespace {

void PutFirstInPortMap(int number, const std::string& device) {
    const char* existing = std::getenv(platform::kPortMapVariable);
    std::string map = "COM" + std::to_string(number) + "=" + device;
    if (existing != nullptr && *existing != '\0') map += std::string(";") + existing;
    setenv(platform::kPortMapVariable, map.c_str(), 1);
}

class PtyLineServer final : public SimulatedServer {
  public:
    PtyLineServer(sim::Module& module, int comNumber) {
        PutFirstInPortMap(comNumber, terminal_.SlavePath());
        module.SetTimeSource(platform::TickMilliseconds);  // the module's clock runs in real time
        server_ = std::thread([this, &module] {
            sim::PtyServerOptions options;
            options.endOnHangUp = false;  // the tool reopens the line whenever it changes speed
            sim::PtyServer(module, terminal_, options, [this] { return stop_.load(); }).Run();
        });
    }
    ~PtyLineServer() override {
        stop_ = true;
        server_.join();
    }
    PtyLineServer(const PtyLineServer&) = delete;
    PtyLineServer& operator=(const PtyLineServer&) = delete;

    std::string Device() const override { return terminal_.SlavePath(); }
    std::unique_ptr<devlink::SerialLink> MakePort(kit::Host& host) override {
        return std::make_unique<transport::CSerialPort>(host);
    }

  private:
    platform::PseudoTerminal terminal_;
    std::atomic<bool> stop_{false};
    std::thread server_;
};

}  // namespace

std::unique_ptr<SimulatedServer> SimulatedServer::Start(sim::Module& module, int comNumber) {
    return std::make_unique<PtyLineServer>(module, comNumber);
}

}  // namespace tool
