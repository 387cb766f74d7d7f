/*
 * Sends one byte between two temporary loopback sockets and compares the sender's address as
 * received with the one it was bound to. A step that fails counts as no.
 */
#include "platform/LoopbackAliases.h"

#include <array>
#include <cstdint>

#include "platform/UdpSocket.h"

namespace platform {
namespace {

constexpr int kProbeWaitMs = 1000;

bool SendsFromItsOwnAddress() {
    const std::uint32_t alias = Ipv4(127, 0, 0, 2);
    UdpSocket receiver;
    UdpSocket sender;
    if (!receiver.Open({Ipv4(127, 0, 0, 1), 0}) || !sender.Open({alias, 0})) return false;
    const std::array<std::uint8_t, 1> probe{0x5A};
    if (!sender.SendTo(probe, receiver.LocalEndpoint())) return false;
    const SocketHandle handle = receiver.Handle();
    if (WaitReadable({&handle, 1}, kProbeWaitMs).empty()) return false;
    std::array<std::uint8_t, 1> buffer{};
    Ipv4Endpoint from;
    return receiver.ReceiveFrom(buffer, from).has_value() && from.address == alias;
}

}  // namespace

bool LoopbackAliasesWork() {
    // A negative result is kept as well, so starting the sockets after the first call would not
    // change it.
    static const bool work = SendsFromItsOwnAddress();
    return work;
}

}  // namespace platform
