#pragma once
// The listen-only UDP transport: while it has listeners, a socket bound to the configured local
// port hands every datagram to all of them with the sender's address. No requests, no
// time-outs. Configuration: the local port number.

#include <cstdint>

#include "platform/UdpSocket.h"
#include "transport/Comm.h"

namespace Comm {

class CNetUDPWatch final : public IComm {
  public:
    static constexpr std::size_t kReceiveSize = 8192;

    explicit CNetUDPWatch(const CommContext& context) : IComm(context) {}
    ~CNetUDPWatch() override;

    // Registers `listener`; the first one opens the socket on the local port. True when the
    // socket is open (or already was).
    bool AddListener(ICommListener* listener) override;
    // The last listener leaving closes the socket.
    void RemoveListener(ICommListener* listener) override;
    bool Send(bool, std::span<const std::uint8_t>, int, ICommListener*) override { return false; }
    // Takes the local port (the whole string read as a number); always true.
    bool Configure(const std::string& configuration) override;
    bool Open() override { return false; }
    // Closes the socket and forgets every listener.
    bool Close() override;
    void OnTimerElapsed(int) override {}

    bool SocketOpen() const { return socket_.IsOpen(); }
    platform::Ipv4Endpoint LocalEndpoint() const { return socket_.LocalEndpoint(); }

  private:
    void CloseSocket();
    void OnReadable();

    platform::UdpSocket socket_;
    std::uint16_t localPort_ = 0;
    ListenerList listeners_;
};

}  // namespace Comm
