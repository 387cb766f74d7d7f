/*
 * Sends each request as one datagram and passes on what the configured device sends back. The
 * socket is opened and watched at construction, before any configuration, so Configure only sets
 * the destination. Replies come through the host's readiness callback, not through the hidden
 * window.
 */
#include "transport/CNetUDP.h"

#include <array>

#include "kit/Host.h"
#include "platform/Log.h"

namespace Comm {

CNetUDP::CNetUDP(const CommContext& context) : CQueuedComm(context) {
    // A failure leaves the object without a socket; Transmit then sends nothing.
    if (!socket_.Open({})) {
        platform::Log("comm", "no UDP socket: " + socket_.LastError());
        return;
    }
    host().WatchSocket(socket_.Handle(), [this] { OnReadable(); });
}

CNetUDP::~CNetUDP() {
    // The watch's callback holds `this`, so it has to go before the object does, and while the
    // handle is still open.
    if (socket_.IsOpen()) host().UnwatchSocket(socket_.Handle());
}

bool CNetUDP::Configure(const std::string& configuration) {
    if (configuration == configuration_) return true;
    std::optional<UdpConfig> parsed = ParseUdpConfig(configuration);
    if (!parsed) return false;
    destination_ = std::move(parsed);
    configuration_ = configuration;
    return EnsureWindows();
}

bool CNetUDP::Close() {
    // With the text cleared, configuring the same address again parses it anew instead of
    // returning early.
    configuration_.clear();
    return true;
}

void CNetUDP::Transmit(std::span<const std::uint8_t> data) {
    // Never configured: nowhere to send; the request ends by its time-out.
    if (!destination_ || !socket_.IsOpen()) return;
    const std::optional<std::uint32_t> address = platform::ResolveIpv4(destination_->host);
    if (!address || !socket_.SendTo(data, {*address, destination_->port})) {
        platform::Log("comm",
                      "datagram to " + destination_->host + " not sent: " + socket_.LastError());
    }
}

void CNetUDP::OnReadable() {
    std::array<std::uint8_t, kReceiveSize> buffer{};
    platform::Ipv4Endpoint sender;
    const std::optional<std::size_t> length = socket_.ReceiveFrom(buffer, sender);
    // Tests for a missing value, not for zero: a length of 0 goes on to the sender check.
    if (!length) return;
    // Only the configured device may answer; anything else is not an arrival at all.
    if (!destination_ || sender.address != destination_->address) return;
    Arrived(std::span<const std::uint8_t>(buffer.data(), *length));
}

}  // namespace Comm
