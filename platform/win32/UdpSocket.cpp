// Datagram sockets on Windows: Winsock, non-blocking, waited for with select().

#include "platform/UdpSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <utility>

#include "platform/win32/SystemText.h"

namespace platform {
namespace {

// Without this, a datagram that the other side refused (ICMP port unreachable) makes the next
// receive fail with WSAECONNRESET instead of taking the next datagram.
#ifndef SIO_UDP_CONNRESET
constexpr DWORD SIO_UDP_CONNRESET = _WSAIOW(IOC_VENDOR, 12);
#endif

// Puts the name of the failed call before the system's message, as in "sendto(): " followed by the
// text. The `win32::` qualifier picks the overload that takes only a code.
std::string SystemText(const char* step, int code) {
    return std::string(step) + ": " + win32::SystemText(static_cast<unsigned long>(code));
}

// Ipv4Endpoint holds address and port in host byte order, Winsock wants network order: port 80
// (0x0050) is stored as the bytes 00 50. FromSockaddr is the inverse.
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

SOCKET Native(SocketHandle handle) {
    return static_cast<SOCKET>(handle);
}

}  // namespace

// Has to succeed before the other socket calls here can work. WSAStartup returns its error code
// itself, as WSAGetLastError is not usable until Winsock has started.
bool StartSockets(std::string& error) {
    WSADATA data{};
    const int code = WSAStartup(MAKEWORD(2, 2), &data);
    if (code != 0) {
        error = SystemText("WSAStartup()", code);
        return false;
    }
    error.clear();
    return true;
}

// Takes the first address found, in host byte order like Ipv4Endpoint. The AF_INET hint restricts
// results to IPv4, so `ai_addr` can be read as a sockaddr_in.
std::optional<std::uint32_t> ResolveIpv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    sockaddr_in address{};
    // Copied out because freeaddrinfo releases the memory that `ai_addr` points into.
    std::copy_n(reinterpret_cast<const unsigned char*>(found->ai_addr), sizeof address,
                reinterpret_cast<unsigned char*>(&address));
    freeaddrinfo(found);
    return ntohl(address.sin_addr.s_addr);
}

UdpSocket::~UdpSocket() {
    Close();
}

// The source is left with kNoSocket, so its destructor does not close the socket that has moved
// here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoSocket)), lastError_(std::move(other.lastError_)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Without this test, a self-move would close the socket it is meant to keep.
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, kNoSocket);
        lastError_ = std::move(other.lastError_);
    }
    return *this;
}

// Any earlier socket is closed first, so after a failure the object holds none. `handle_` is set
// only once every step has succeeded; until then the local `s` must be closed on the way out.
bool UdpSocket::Open(Ipv4Endpoint local) {
    Close();
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
        lastError_ = SystemText("socket()", WSAGetLastError());
        return false;
    }
    u_long nonBlocking = 1;
    BOOL reportRefusals = FALSE;
    DWORD returned = 0;
    const sockaddr_in address = ToSockaddr(local);
    // The headers define FIONBIO as an unsigned value that ioctlsocket takes as a long.
    if (ioctlsocket(s, static_cast<long>(FIONBIO), &nonBlocking) != 0 ||
        WSAIoctl(s, SIO_UDP_CONNRESET, &reportRefusals, sizeof reportRefusals, nullptr, 0,
                 &returned, nullptr, nullptr) != 0 ||
        bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The error code is read before closesocket, which may overwrite it.
        lastError_ = SystemText("bind()", WSAGetLastError());
        closesocket(s);
        return false;
    }
    handle_ = static_cast<SocketHandle>(s);
    lastError_.clear();
    return true;
}

void UdpSocket::Close() {
    // The handle is reset as it is handed to closesocket, so a second Close, or the destructor
    // after it, does nothing.
    if (handle_ != kNoSocket) closesocket(Native(std::exchange(handle_, kNoSocket)));
}

// After binding to port 0 this tells which port the system chose. With no socket, or when the
// query fails, it returns a default Ipv4Endpoint.
Ipv4Endpoint UdpSocket::LocalEndpoint() const {
    sockaddr_in address{};
    int length = sizeof address;
    if (handle_ == kNoSocket ||
        getsockname(Native(handle_), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return {};
    }
    return FromSockaddr(address);
}

// True only when the whole datagram was accepted for sending. `lastError_` changes only on
// failure, so it may still hold an older error after a success.
bool UdpSocket::SendTo(std::span<const std::uint8_t> bytes, Ipv4Endpoint to) {
    const sockaddr_in address = ToSockaddr(to);
    const int sent = sendto(Native(handle_), reinterpret_cast<const char*>(bytes.data()),
                            static_cast<int>(bytes.size()), 0,
                            reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent == SOCKET_ERROR) lastError_ = SystemText("sendto()", WSAGetLastError());
    return sent == static_cast<int>(bytes.size());
}

// nullopt means no datagram was taken, whether none was waiting (the socket does not block) or the
// call failed; `lastError_` is not set. An empty datagram is a result of 0, not nullopt.
std::optional<std::size_t> UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer,
                                                  Ipv4Endpoint& from) {
    sockaddr_in address{};
    int length = sizeof address;
    const int received = recvfrom(Native(handle_), reinterpret_cast<char*>(buffer.data()),
                                  static_cast<int>(buffer.size()), 0,
                                  reinterpret_cast<sockaddr*>(&address), &length);
    if (received == SOCKET_ERROR) {
        // A longer datagram fills the buffer and is cut, as on POSIX.
        if (WSAGetLastError() != WSAEMSGSIZE) return std::nullopt;
        from = FromSockaddr(address);
        return buffer.size();
    }
    from = FromSockaddr(address);
    return static_cast<std::size_t>(received);
}

std::vector<SocketHandle> WaitReadable(std::span<const SocketHandle> sockets, int timeoutMs) {
    std::vector<SocketHandle> readable;
    // Winsock's select fails when it is given no sockets at all, so this returns at once without
    // waiting.
    if (sockets.empty()) return readable;
    fd_set waiting;
    FD_ZERO(&waiting);
    for (const SocketHandle s : sockets) FD_SET(Native(s), &waiting);
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500 * 1000 = 500000 µs.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    // select leaves only the ready sockets in `waiting`, which the loop below tests. A timeout (0)
    // and an error (negative) both give an empty list. Winsock ignores the first argument.
    if (select(0, &waiting, nullptr, nullptr, &timeout) <= 0) return readable;
    for (const SocketHandle s : sockets) {
        if (FD_ISSET(Native(s), &waiting)) readable.push_back(s);
    }
    return readable;
}

}  // namespace platform
