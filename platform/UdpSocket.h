#pragma once
// Non-blocking IPv4 datagram sockets. Nothing here waits for data: a socket's readiness is
// delivered by whoever watches its handle (the dialog host on the user-interface thread), or
// waited for explicitly with WaitReadable by a server that owns a thread.
// POSIX: BSD sockets. Windows: Winsock, which StartSockets must have started.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A socket as the system names it: a descriptor on POSIX, a SOCKET on Windows.
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// An IPv4 address in host byte order (127.0.0.1 is 0x7F000001) and a port.
struct Ipv4Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    bool operator==(const Ipv4Endpoint&) const = default;
};

// a.b.c.d as four bytes, a first.
constexpr std::uint32_t Ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return std::uint32_t{a} << 24 | std::uint32_t{b} << 16 | std::uint32_t{c} << 8 | d;
}

// "a.b.c.d", independent of the process locale.
std::string DottedText(std::uint32_t address);

// The address a dotted text names: exactly four decimal fields of one to three digits, each at
// most 255. Leading zeros are decimal ("192.168.001.010" is 192.168.1.10, never octal).
// Nothing for any other text (a name, a missing field, a sign, spaces).
std::optional<std::uint32_t> ParseDottedIpv4(std::string_view text);

// Starts the system's socket service for this process (Winsock on Windows; nothing to do on
// POSIX). False with the system's reason in `error` when it cannot start. May be called more
// than once.
bool StartSockets(std::string& error);

// The IPv4 address of `host`: a dotted address, or a name looked up by the system's resolver
// (which may block). Nothing when it has none.
std::optional<std::uint32_t> ResolveIpv4(const std::string& host);

class UdpSocket {
  public:
    UdpSocket() = default;
    // Closes the socket.
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Creates a non-blocking socket bound to `local` (address 0: every interface; port 0: one
    // the system chooses). Closes an earlier one first. False, with the system's reason in
    // LastError(), when the socket cannot be created or bound (the port is taken).
    bool Open(Ipv4Endpoint local);
    void Close();
    bool IsOpen() const { return handle_ != kNoSocket; }
    SocketHandle Handle() const { return handle_; }
    // The address and port the socket is bound to; zeros when closed.
    Ipv4Endpoint LocalEndpoint() const;

    // Sends `bytes` as one datagram. False when the system refuses it (no route, too long);
    // a datagram that is sent may still be lost.
    bool SendTo(std::span<const std::uint8_t> bytes, Ipv4Endpoint to);
    // Takes one waiting datagram into `buffer` (a longer one is cut to the buffer's size) and
    // says who sent it. Nothing when no datagram is waiting or the read fails. Never waits.
    std::optional<std::size_t> ReceiveFrom(std::span<std::uint8_t> buffer, Ipv4Endpoint& from);

    const std::string& LastError() const { return lastError_; }

  private:
    SocketHandle handle_ = kNoSocket;
    std::string lastError_;
};

// Waits up to `timeoutMs` (0: not at all) until at least one of `sockets` has a datagram
// waiting, and returns those that have; empty when none has in time.
std::vector<SocketHandle> WaitReadable(std::span<const SocketHandle> sockets, int timeoutMs);

}  // namespace platform
