/*
 * Listens on a local port and hands each datagram to the registered listeners. The listener list
 * drives the socket: adding a listener opens it if needed, and removing the last one closes it.
 * Configure should come before the first listener, since it sets the port that the opening uses.
 */
#include "transport/CNetUDPWatch.h"

#include <array>

#include "kit/Host.h"
#include "platform/Log.h"
#include "transport/CommConfig.h"

namespace Comm {

CNetUDPWatch::~CNetUDPWatch() {
    CloseSocket();
}

bool CNetUDPWatch::AddListener(ICommListener* listener) {
    // The listener stays registered even when the opening below fails, so a later AddListener
    // tries the port again.
    if (!listeners_.Add(listener)) return false;
    if (socket_.IsOpen()) return true;
    if (!socket_.Open({0, localPort_})) {
        platform::Log("comm", "cannot watch UDP port " + std::to_string(localPort_) + ": " +
                                  socket_.LastError());
        return false;
    }
    host().WatchSocket(socket_.Handle(), [this] { OnReadable(); });
    return true;
}

void CNetUDPWatch::RemoveListener(ICommListener* listener) {
    listeners_.Remove(listener);
    if (listeners_.Empty()) CloseSocket();
}

bool CNetUDPWatch::Configure(const std::string& configuration) {
    // Only stored here: a socket that is already open keeps its old port until it is closed and
    // opened again.
    localPort_ = ParseWatchPort(configuration);
    configuration_ = configuration;
    EnsureWindows();
    return true;
}

bool CNetUDPWatch::Close() {
    CloseSocket();
    listeners_.Clear();
    return true;
}

void CNetUDPWatch::CloseSocket() {
    if (!socket_.IsOpen()) return;
    // Unwatched first, while the handle is still valid.
    host().UnwatchSocket(socket_.Handle());
    socket_.Close();
}

void CNetUDPWatch::OnReadable() {
    std::array<std::uint8_t, kReceiveSize> buffer{};
    platform::Ipv4Endpoint sender;
    const std::optional<std::size_t> length = socket_.ReceiveFrom(buffer, sender);
    if (!length) return;
    const std::string senderText = "\t <— " + platform::DottedText(sender.address);
    // Each listener gets a view of the same local buffer, so one that needs the bytes after its
    // call must copy them.
    for (ICommListener* listener : listeners_.Snapshot()) {
        listener->OnReceive(this, std::span<const std::uint8_t>(buffer.data(), *length),
                            senderText);
    }
}

}  // namespace Comm
