// A port session from the user-interface thread's side, and the delivery gate through which
// the reader reaches the owner and shows its error boxes.

#include "transport/PortSession.h"

#include <algorithm>

namespace transport {
namespace {

platform::SerialLineSettings ToDeviceLine(const devlink::LineSettings& line) {
    return {line.baud, line.parity, line.dataBits, line.stopBits};
}

platform::SerialReadTiming ToTiming(devlink::ReadMode mode) {
    return mode == devlink::ReadMode::Fast ? platform::SerialReadTiming::Fast
                                           : platform::SerialReadTiming::Normal;
}

// The port error box's text, in full however long the system's text is.
std::string PortErrorText(const std::string& step, const std::string& systemText, int port) {
    return "WARNING:  " + step + " Failed with the following error: \n" + systemText +
           "\nPort: " + std::to_string(port) + "\n";
}

const std::string kPortErrorCaption = "Application Error";

}  // namespace

PortSession::PortSession(kit::Host& host, kit::Dialog& owner, int portNumber,
                         std::uint32_t eventMask, std::size_t writeBufferSize)
    : host_(host),
      owner_(owner),
      portNumber_(portNumber),
      eventMask_(eventMask),
      writeBuffer_(writeBufferSize) {}

bool PortSession::Open(devlink::ReadMode mode, const devlink::LineSettings& line) {
    std::optional<platform::SerialFailure> failure;
    {
        std::lock_guard lock(portLock_);
        if (!device_.Open(portNumber_)) return false;
        failure = device_.Configure(ToTiming(mode), eventMask_, ToDeviceLine(line));
        device_.Purge();
    }
    // The port stays open: the owner learns of the failure from the box alone.
    if (failure) Report(*failure);
    return true;
}

void PortSession::PrepareReader() {
    std::lock_guard lock(portLock_);
    device_.Purge();
    readerRunning_ = true;
}

bool PortSession::QueueWrite(std::span<const std::uint8_t> bytes, std::size_t replyLength) {
    if (Ended()) return false;
    {
        std::lock_guard lock(bufferLock_);
        if (bytes.size() > writeBuffer_.size()) return false;
        std::copy(bytes.begin(), bytes.end(), writeBuffer_.begin());
        writeLength_ = bytes.size();
        writeReplyLength_ = replyLength;
    }
    device_.RequestWrite();
    return true;
}

bool PortSession::Stop() {
    std::lock_guard gate(gate_);
    ended_ = true;
    device_.RequestStop();
    return delivering_;
}

bool PortSession::Ended() const {
    std::lock_guard gate(gate_);
    return ended_;
}

void PortSession::CloseDevice() {
    std::lock_guard lock(portLock_);
    device_.Close();
}

bool PortSession::RunOnUiThread(const std::function<void()>& call) {
    {
        std::lock_guard gate(gate_);
        if (ended_) return false;
        delivering_ = true;
    }
    host_.Send([&]() -> kit::LResult {
        // On the user-interface thread, where Stop runs too: once it has run, the owner may
        // be gone.
        if (!Ended()) call();
        return 0;
    });
    std::lock_guard gate(gate_);
    delivering_ = false;
    return !ended_;
}

bool PortSession::DeliverBlock(std::unique_ptr<devlink::PortBlock> block, std::size_t count) {
    // The owner takes the block over; when the call does not happen, `block` still frees it.
    return RunOnUiThread([&] {
        owner_.SendMessage(devlink::WM_PORT_DATA, reinterpret_cast<kit::WParam>(block.release()),
                           static_cast<kit::LParam>(count));
    });
}

bool PortSession::Notify(unsigned message) {
    return RunOnUiThread([&] { owner_.SendMessage(message, 0, portNumber_); });
}

bool PortSession::Report(const platform::SerialFailure& failure) {
    const std::string text = PortErrorText(failure.step, failure.text, portNumber_);
    const bool goesOn = RunOnUiThread([&] {
        host_.ShowMessageBox(nullptr, text, kPortErrorCaption,
                             kit::box::kOk | kit::box::kIconError);
    });
    // The reader ends here; the owner learns once that the device is gone, so that it can
    // wait for it instead of writing into nothing.
    if (goesOn && failure.deviceGone) Notify(devlink::WM_PORT_GONE);
    return goesOn && !failure.deviceGone;
}

}  // namespace transport
