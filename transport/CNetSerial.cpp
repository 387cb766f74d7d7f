/*
 * Carries queued requests over a serial port. Configure comes first: it parses the text and makes
 * the hidden window that Open hands to the port for its incoming blocks. Transmit only puts bytes
 * into the port's write queue.
 */
#include "transport/CNetSerial.h"

namespace Comm {
namespace {

constexpr int kWriteBufferSize = 1024;

}  // namespace

CNetSerial::CNetSerial(const CommContext& context) : CQueuedComm(context), port_(host()) {}

CNetSerial::~CNetSerial() = default;

bool CNetSerial::Configure(const std::string& configuration) {
    if (configuration == configuration_) return true;
    const std::optional<SerialConfig> parsed = ParseSerialConfig(configuration);
    if (!parsed) return false;
    config_ = parsed;
    configuration_ = configuration;
    return EnsureWindows();
}

bool CNetSerial::Open() {
    // Null until a Configure has found an open main window.
    kit::Dialog* window = Window();
    if (!config_ || window == nullptr) return false;
    const devlink::LineSettings line{config_->Baud(), config_->ParityLetter(), config_->DataBits(),
                                     config_->StopBits()};
    if (!port_.OpenPort(*window, config_->PortNumber(), line,
                        devlink::EV_RXCHAR | devlink::EV_RXFLAG, kWriteBufferSize)) {
        // The text is cleared along with the parsed settings. Otherwise Configure would take the
        // same text as current and return true with no settings behind it.
        configuration_.clear();
        config_.reset();
        return false;
    }
    return port_.StartReader();
}

bool CNetSerial::Close() {
    port_.RequestStop();
    configuration_.clear();
    config_.reset();
    return true;
}

void CNetSerial::Transmit(std::span<const std::uint8_t> data) {
    port_.QueueWrite(data);
}

}  // namespace Comm
