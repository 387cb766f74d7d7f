// Windows has no pseudo-terminal: the tool's port hands the simulated COM number's requests
// straight to the module, under the host's real clock, and opens every other number with the
// serial driver.

#include <utility>

#include "apps/tool/SimulatedServer.h"
#include "sim/LinkedPort.h"
#include "transport/SerialPort.h"

namespace tool {
namespace {

// Talks to the module on its number and to the system's port on any other; the side not in
// use is stopped whenever the other is opened.
class SimulatedPort final : public devlink::SerialLink {
  public:
    SimulatedPort(kit::Host& host, sim::Module& module, int comNumber)
        : comNumber_(comNumber), linked_(host, module, comNumber), real_(host) {}

    void SetReadMode(devlink::ReadMode mode) override {
        linked_.SetReadMode(mode);
        real_.SetReadMode(mode);
    }
    bool OpenPort(kit::Dialog& owner, int port, const devlink::LineSettings& line,
                  std::uint32_t eventMask, int writeBufferSize) override {
        devlink::SerialLink& idle =
            port == comNumber_ ? static_cast<devlink::SerialLink&>(real_) : linked_;
        idle.RequestStop();
        active_ = port == comNumber_ ? static_cast<devlink::SerialLink*>(&linked_) : &real_;
        return active_->OpenPort(owner, port, line, eventMask, writeBufferSize);
    }
    bool StartReader() override { return active_->StartReader(); }
    bool QueueWrite(std::span<const std::uint8_t> bytes) override {
        return active_->QueueWrite(bytes);
    }
    void ExpectReply(std::size_t length) override { active_->ExpectReply(length); }
    void RequestStop() override { active_->RequestStop(); }
    devlink::OpenFailure LastOpenFailure() const override { return active_->LastOpenFailure(); }

  private:
    int comNumber_;
    sim::LinkedPort linked_;
    transport::CSerialPort real_;
    devlink::SerialLink* active_ = &real_;
};

class InProcessServer final : public SimulatedServer {
  public:
    InProcessServer(sim::Module& module, int comNumber) : module_(module), comNumber_(comNumber) {}

    std::string Device() const override { return "in-process"; }
    std::unique_ptr<devlink::SerialLink> MakePort(kit::Host& host) override {
        return std::make_unique<SimulatedPort>(host, module_, comNumber_);
    }

  private:
    sim::Module& module_;
    int comNumber_;
};

}  // namespace

std::unique_ptr<SimulatedServer> SimulatedServer::Start(sim::Module& module, int comNumber) {
    return std::make_unique<InProcessServer>(module, comNumber);
}

}  // namespace tool
