/*
 * Builds the two request packets and decodes the reply, with the 16-bit fields going through
 * PutLe16 and Le16. Nothing is kept between calls; the caller supplies the sequence number.
 */
#include "dialogs/calibration/MeterProtocol.h"

#include "module/parameters/TextNumbers.h"

namespace calibration {
namespace {

constexpr std::size_t kReplySize = 16;

template <std::size_t N>
void PutLe16(std::array<std::uint8_t, N>& packet, std::size_t at, std::uint16_t value) {
    // Low byte first: 10003 (0x2713) is stored as 0x13, 0x27.
    packet[at] = static_cast<std::uint8_t>(value & 0xFFU);
    packet[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

ReadInputsPacket BuildReadInputs(std::uint16_t sequence) {
    ReadInputsPacket packet{};
    packet[0] = 0x0C;
    PutLe16(packet, 4, static_cast<std::uint16_t>(packet.size()));
    PutLe16(packet, 6, sequence);
    PutLe16(packet, 10, kReadInputsCommand);
    return packet;
}

SwitchModePacket BuildSwitchMeasuringMode(std::uint16_t sequence, std::uint8_t mode) {
    SwitchModePacket packet{};
    packet[0] = 0x0D;
    PutLe16(packet, 4, static_cast<std::uint16_t>(packet.size()));
    PutLe16(packet, 6, sequence);
    PutLe16(packet, 10, kSwitchModeCommand);
    packet[12] = 0x0E;
    packet[18] = mode;
    return packet;
}

std::optional<MeterReply> ParseMeterReply(std::span<const std::uint8_t> datagram) {
    // The size is tested first, so an empty datagram is refused before byte 0 is read, and the
    // fields up to byte 15 exist.
    if (datagram.size() < kReplySize || (datagram[0] != 'L' && datagram[0] != 'M')) {
        return std::nullopt;
    }
    MeterReply reply;
    reply.command = Le16(datagram, 8);
    // The cast restores the sign: 0xFFFB becomes -5.
    reply.raw[0] = static_cast<std::int16_t>(Le16(datagram, 12));
    reply.raw[1] = static_cast<std::int16_t>(Le16(datagram, 14));
    return reply;
}

std::string ReadingText(std::int16_t raw) {
    // The product is an int, so 32767 gives 65534 and then 65.534 without overflow.
    return module::FixedDecimals(raw * 2 / 1000.0, 3);
}

}  // namespace calibration
