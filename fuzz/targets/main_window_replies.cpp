// The main window's reply handling, through the transaction engine with every feature
// attached. The input first sets the window's state (edition, a selected module, calibration,
// a download under way, the pending multi-step operation, the workflow state), then runs
// steps: a received block of up to 640 bytes, a request put in flight, time passing, a
// button pressed, the read-back started.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/MainWindow.h"
#include "app/MainWindowIds.h"
#include "fuzz/AcceptingPort.h"
#include "fuzz/FuzzInput.h"
#include "kit/VirtualHost.h"
#include "link/Crc.h"
#include "link/Tags.h"

namespace {

constexpr int kPendingOperations[] = {0, 10022, 10024, 30002, 30003, 30004, 30005, 30006, 30007};
constexpr int kWorkflowStates[] = {0, 2, 3, 4, 5};
constexpr int kTags[] = {0,     998,   999,   10001, 10002, 10003, 10004, 10005, 10006,
                         10007, 10008, 10014, 10018, 10022, 10024, 10025, 10026, 30008};
constexpr int kButtons[] = {app::id::kReadParameters, app::id::kModifyParameters,
                            app::id::kWriteAll, app::id::kSlaveConfig};

std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> frame) {
    frame.resize(frame.size() + 2);
    devlink::ComputeCrc(frame, static_cast<std::uint16_t>(frame.size() - 2));
    return frame;
}

void Deliver(app::ZERO6100VOZUza& window, std::span<const std::uint8_t> bytes) {
    auto* block = new devlink::PortBlock{};
    std::copy(bytes.begin(), bytes.end(), block->begin());
    window.SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block),
                       static_cast<kit::LParam>(bytes.size()));
}

// An identify answer that selects a module of either model at `address`.
void SelectModule(app::ZERO6100VOZUza& window, std::uint8_t address, bool mxlw) {
    std::vector<std::uint8_t> answer = {address, 0x11, 0x0F, 1, 0xFF, 0x50, 0x06, 0x21, 0x01};
    for (char c : std::string(mxlw ? "MXLW6100" : " RAZ6100")) {
        answer.push_back(static_cast<std::uint8_t>(c));
    }
    answer.push_back(0);
    Deliver(window, WithCrc(answer));
}

void RunStep(fuzz::FuzzInput& in, kit::VirtualHost& host, app::ZERO6100VOZUza& window) {
    switch (in.Byte() % 5) {
        case 0:
            Deliver(window, in.Bytes(in.Word() % (devlink::kBlockSize + 1)));
            break;
        case 1: {
            const int tag = in.Pick(kTags);
            window.engine().Queue(WithCrc({in.Byte(), in.Byte()}), tag);
            host.Advance(10);
            break;
        }
        case 2:
            host.Advance((in.Byte() + 1) * 20);
            break;
        case 3:
            window.UserClick(in.Pick(kButtons));
            break;
        default:
            if (const auto& readBack = window.engine().hooks().startReadBack) readBack();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    kit::VirtualHost host;
    fuzz::AcceptingPort port;
    app::AppSettings settings;
    app::OrderContext order;
    const std::uint8_t flags = in.Byte();
    settings.userEdition = (flags & 1U) == 0;
    settings.workflowState = in.Pick(kWorkflowStates);
    app::MainWindowServices services;
    services.port = &port;
    services.listPorts = [] { return std::vector<int>{1}; };
    services.settingsPath = "/nonexistent/VOD6100.spi";
    auto window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
    window->Create();
    if ((flags & 2U) != 0) SelectModule(*window, in.Byte(), (flags & 4U) != 0);
    app::LinkState& link = window->linkState();
    link.calibrationMode = (flags & 8U) != 0;
    link.upgradeActive = (flags & 16U) != 0;
    link.pendingOperation = in.Pick(kPendingOperations);
    for (int steps = 0; steps < 64 && !in.Empty(); ++steps) RunStep(in, host, *window);
    host.Advance(3000);
    return 0;
}
