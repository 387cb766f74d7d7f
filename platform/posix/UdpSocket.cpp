// Datagram sockets on POSIX systems: BSD sockets, non-blocking, waited for with poll().

#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// The caller passes `code` in, so errno has to be read straight after the failing call, before
// another call can overwrite it.
std::string SystemText(const char* step, int code) {
    return std::string(step) + ": " + std::system_category().message(code);
}

// Endpoints hold address and port in host byte order; the socket API wants network order. Port
// 5000 (0x1388) thus goes out as the bytes 0x13 0x88 on every machine.
sockaddr_in ToSockaddr(Ipv4Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

int Descriptor(SocketHandle handle) {
    return static_cast<int>(handle);
}

}  // namespace

// POSIX sockets need no process-wide start-up, so this succeeds unconditionally and leaves `error`
// empty.
bool StartSockets(std::string& error) {
    error.clear();
    return true;
}

// Blocks while the resolver works. The hints limit the answer to IPv4, and the first address found
// is returned in host byte order.
std::optional<std::uint32_t> ResolveIpv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    // The address is copied out as bytes before freeaddrinfo() releases the list that holds it.
    sockaddr_in address{};
    std::copy_n(reinterpret_cast<const unsigned char*>(found->ai_addr), sizeof address,
                reinterpret_cast<unsigned char*>(&address));
    freeaddrinfo(found);
    return ntohl(address.sin_addr.s_addr);
}

UdpSocket::~UdpSocket() {
    Close();
}

// The source is left with kNoSocket, so its destructor does not close the descriptor that now
// belongs here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoSocket)), lastError_(std::move(other.lastError_)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, kNoSocket);
        lastError_ = std::move(other.lastError_);
    }
    return *this;
}

// An earlier socket is closed first, so after a failure the object is closed whatever it held
// before.
bool UdpSocket::Open(Ipv4Endpoint local) {
    Close();
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lastError_ = SystemText("socket()", errno);
        return false;
    }
    const sockaddr_in address = ToSockaddr(local);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The text is built before close(), which may change errno.
        lastError_ = SystemText("bind()", errno);
        close(fd);
        return false;
    }
    handle_ = fd;
    lastError_.clear();
    return true;
}

void UdpSocket::Close() {
    // The handle is cleared as it is taken, which makes a second Close() do nothing.
    if (handle_ != kNoSocket) close(Descriptor(std::exchange(handle_, kNoSocket)));
}

// After Open() with port 0 this tells the port the system chose. A closed socket gives a default
// endpoint.
Ipv4Endpoint UdpSocket::LocalEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (handle_ == kNoSocket ||
        getsockname(Descriptor(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return {};
    }
    return FromSockaddr(address);
}

// A datagram is queued whole or not at all. The call does not wait: a full send buffer counts as a
// failure, with its text in lastError_.
bool UdpSocket::SendTo(std::span<const std::uint8_t> bytes, Ipv4Endpoint to) {
    const sockaddr_in address = ToSockaddr(to);
    const ssize_t sent = sendto(Descriptor(handle_), bytes.data(), bytes.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent < 0) lastError_ = SystemText("sendto()", errno);
    return sent == static_cast<ssize_t>(bytes.size());
}

// An empty queue and a failed read both give nullopt, leaving `from` and lastError_ as they were.
// An empty datagram is a real result of 0 bytes, so test the optional and not the count.
std::optional<std::size_t> UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer,
                                                  Ipv4Endpoint& from) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const ssize_t received = recvfrom(Descriptor(handle_), buffer.data(), buffer.size(), 0,
                                      reinterpret_cast<sockaddr*>(&address), &length);
    if (received < 0) return std::nullopt;
    from = FromSockaddr(address);
    return static_cast<std::size_t>(received);
}

// A timeout of 0 only looks, and a negative one waits without limit. Timeout and failure both
// return an empty list.
std::vector<SocketHandle> WaitReadable(std::span<const SocketHandle> sockets, int timeoutMs) {
    std::vector<pollfd> waits;
    for (const SocketHandle s : sockets) waits.push_back({Descriptor(s), POLLIN, 0});
    std::vector<SocketHandle> readable;
    int ready = -1;
    do {
        ready = poll(waits.data(), waits.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return readable;
    for (const pollfd& w : waits) {
        // A socket with a pending error counts as readable, so that the caller's next receive
        // collects the error; left alone, it would end each following poll() at once.
        if ((w.revents & (POLLIN | POLLERR)) != 0) readable.push_back(w.fd);
    }
    return readable;
}

}  // namespace platform
