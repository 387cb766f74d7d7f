/*
 * Holds what the transports share: their creation by type code, the hidden window and the listener
 * list. A serial block travels from the port's message to the hidden window, which frees it after
 * passing its bytes to the transport's OnPortData. Configuring a transport goes through
 * EnsureWindows, which needs an open main window and also brings up the timer service's window.
 */
#include "transport/Comm.h"

#include <algorithm>

#include "link/SerialLink.h"
#include "transport/CNetSerial.h"
#include "transport/CNetUDP.h"
#include "transport/CNetUDPWatch.h"

namespace Comm {
namespace {

constexpr int kWindowId = 101;

}  // namespace

// The transport's hidden window: a serial transport's port delivers its blocks here.
class IComm::HiddenWindow final : public kit::Dialog {
  public:
    HiddenWindow(kit::Host& host, IComm& comm)
        : kit::Dialog(host, kit::HiddenWindowTemplate(kWindowId, "IComm")), comm_(comm) {
        AddMessageRoutes(*this, {{devlink::WM_PORT_DATA, &HiddenWindow::OnPortData}});
    }

  private:
    // wParam: a PortBlock that this window now owns; lParam: its byte count.
    kit::LResult OnPortData(kit::WParam w, kit::LParam l) {
        // Takes ownership before anything else, so the block is freed on every way out.
        const std::unique_ptr<devlink::PortBlock> block(reinterpret_cast<devlink::PortBlock*>(w));
        // The count is forced into the block's range: a negative one becomes 0, and one above
        // kBlockSize becomes kBlockSize, so the span cannot reach past the block.
        const auto count = static_cast<std::size_t>(
            std::clamp<kit::LParam>(l, 0, static_cast<kit::LParam>(devlink::kBlockSize)));
        if (block) comm_.OnPortData(std::span<const std::uint8_t>(block->data(), count));
        return 0;
    }

    IComm& comm_;
};

ICommListener::~ICommListener() = default;

IComm* ICommListener::CreateComm(const CommContext& context, int typeCode) {
    std::unique_ptr<IComm> comm;
    switch (typeCode) {
        case kCommUdp:
            comm = std::make_unique<CNetUDP>(context);
            break;
        case kCommUdpWatch:
            comm = std::make_unique<CNetUDPWatch>(context);
            break;
        case kCommSerial:
            comm = std::make_unique<CNetSerial>(context);
            break;
        default:
            break;
    }
    // The returned pointer stays valid when the vector grows, because only the owning pointers
    // move, not the transports.
    owned_.push_back(std::move(comm));
    return owned_.back().get();
}

IComm::IComm(const CommContext& context) : context_(context) {}

// Defined here because destroying window_ needs the complete HiddenWindow type, which the header
// only declares.
IComm::~IComm() = default;

kit::Dialog* IComm::Window() const {
    return window_.get();
}

bool IComm::EnsureWindows() {
    const kit::Dialog* main = context_.mainWindow;
    if (main == nullptr || !main->HasWindow()) return false;
    // The window is made once and kept; repeated calls only check the timer service's window
    // again.
    if (!window_) {
        window_ = std::make_unique<HiddenWindow>(context_.host, *this);
        window_->Create();
    }
    return context_.timer.EnsureWindow(main);
}

bool ListenerList::Add(ICommListener* listener) {
    if (listener == nullptr) return false;
    // Removing first keeps each listener single: with A, B registered, adding A again gives B, A.
    Remove(listener);
    listeners_.push_back(listener);
    return true;
}

void ListenerList::Remove(ICommListener* listener) {
    std::erase(listeners_, listener);
}

}  // namespace Comm
