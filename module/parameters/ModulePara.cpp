/*
 * Packs a serial port's list indices into the two bytes of the parameter block and unpacks them
 * again. The two functions must stay mirror images, since the form decodes the last-read bytes,
 * changes some indices and encodes the result.
 */
#include "module/parameters/ModulePara.h"

namespace module {
namespace {

constexpr unsigned kLowHalf = 0x0F;
constexpr unsigned kStopBit = 4;
constexpr unsigned kDataBit = 5;
constexpr unsigned kParityShift = 6;
constexpr unsigned kSpaceParity = 3;
constexpr unsigned kMarkFlag = 0x10;

unsigned Bits(int index) {
    return static_cast<unsigned>(index);
}

}  // namespace

PortBytes EncodePort(const PortSettings& s) {
    // Mark at 19200 baud with ModBus RTU (baud 4, parity 4, protocol 0) gives format 0xC4 and
    // protocol 0x01 + 0x10 = 0x11.
    const bool mark = s.parity == kMarkParity;
    const unsigned parity = mark ? kSpaceParity : Bits(s.parity);
    const unsigned format = (Bits(s.baud) & kLowHalf) | (Bits(s.stopBits) & 1U) << kStopBit |
                            (Bits(s.dataBits) & 1U) << kDataBit | (parity & 3U) << kParityShift;
    const unsigned protocol = (Bits(s.protocol + 1) & kLowHalf) + (mark ? kMarkFlag : 0U);
    return {static_cast<std::uint8_t>(format), static_cast<std::uint8_t>(protocol)};
}

PortSettings DecodePort(PortBytes bytes) {
    const unsigned format = bytes.format;
    const unsigned protocol = bytes.protocol;
    PortSettings s;
    s.baud = static_cast<int>(format & kLowHalf);
    s.stopBits = static_cast<int>((format >> kStopBit) & 1U);
    s.dataBits = static_cast<int>((format >> kDataBit) & 1U);
    const unsigned parity = (format >> kParityShift) & 3U;
    // The protocol byte's high half counts only with parity 3, where it tells mark from space.
    const bool mark = parity == kSpaceParity && (protocol >> 4) != 0;
    s.parity = mark ? kMarkParity : static_cast<int>(parity);
    s.protocol = static_cast<int>(protocol & kLowHalf) - 1;
    return s;
}

}  // namespace module
