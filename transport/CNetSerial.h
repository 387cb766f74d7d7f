#pragma once
// The serial transport: requests go out through a serial port of its own (with its own reader
// thread), blocks come back as WM_PORT_DATA to the transport's hidden window.
// Configuration "COM1:9600:N:8:1" (see CommConfig.h).

#include <optional>

#include "transport/CommConfig.h"
#include "transport/QueuedComm.h"
#include "transport/SerialPort.h"

namespace Comm {

class CNetSerial final : public CQueuedComm {
  public:
    explicit CNetSerial(const CommContext& context);
    // Drops the requests and stops the port's reader.
    ~CNetSerial() override;

    bool Configure(const std::string& configuration) override;
    // Opens the configured port (8 or 7 data bits, events EV_RXCHAR and EV_RXFLAG, write buffer
    // 1024) and starts its reader. A port that cannot be opened clears the configuration.
    bool Open() override;
    // Asks the reader to stop and clears the configuration.
    bool Close() override;

  protected:
    void Transmit(std::span<const std::uint8_t> data) override;
    void OnPortData(std::span<const std::uint8_t> block) override { Arrived(block); }

  private:
    std::optional<SerialConfig> config_;
    transport::CSerialPort port_;
};

}  // namespace Comm
