#pragma once
// The UDP request/reply transport: each request is one datagram to the configured host and
// port; a datagram from that host's address is the reply, a datagram from any other address is
// dropped. The socket lives as long as the transport, bound to a port the system chooses, and
// its readiness comes from the host. Configuration "a.b.c.d:port" (see CommConfig.h).

#include <optional>

#include "platform/UdpSocket.h"
#include "transport/CommConfig.h"
#include "transport/QueuedComm.h"

namespace Comm {

class CNetUDP final : public CQueuedComm {
  public:
    // The largest datagram taken whole; longer ones are cut.
    static constexpr std::size_t kReceiveSize = 8192;

    explicit CNetUDP(const CommContext& context);
    // Drops the requests and closes the socket.
    ~CNetUDP() override;

    bool Configure(const std::string& configuration) override;
    bool Open() override { return true; }
    // Clears the configuration string only: the destination stays, so the next Configure with
    // an empty string keeps sending there.
    bool Close() override;

    // The socket's local endpoint (for tests and logs).
    platform::Ipv4Endpoint LocalEndpoint() const { return socket_.LocalEndpoint(); }

  protected:
    void Transmit(std::span<const std::uint8_t> data) override;

  private:
    void OnReadable();

    platform::UdpSocket socket_;
    std::optional<UdpConfig> destination_;
};

}  // namespace Comm
