#pragma once
// The main window's copy of the module's system-parameter block, and how a serial port's list
// settings are packed into the block's format and protocol bytes.

#include <cstdint>

namespace module {

struct CModulePara {
    std::int32_t serialNumber = 0;
    std::uint8_t softAddress = 0;
    std::uint16_t productionYear = 0;
    std::uint8_t productionMonth = 0;
    std::uint8_t productionDay = 0;
    std::uint8_t productionHour = 0;
    std::uint8_t productionMinute = 0;
    std::uint8_t productionSecond = 0;
    std::uint8_t port1Format = 0;
    std::uint8_t port1Protocol = 0;
    std::uint8_t port2Format = 0;
    std::uint8_t port2Protocol = 0;
    std::uint8_t port1Role = 0;  // 0 "从口", 1 "主口"
    std::uint8_t port2Role = 0;
    std::uint8_t aqFlags = 0;   // analogue-output modes, see app::AqModeOf
    std::uint16_t aq0Zero = 0;  // calibration points as last read
    std::uint16_t aq0Full = 0;
    std::uint16_t aq1Zero = 0;
    std::uint16_t aq1Full = 0;
};

// One serial port's settings as the indices of its lists.
struct PortSettings {
    int baud = 0;      // 0 to 9: "1200" to "115200", then "500K" (port 2: "500"), "1M"
    int stopBits = 0;  // 0: 1 bit, 1: 2 bits
    int dataBits = 0;  // 0: 8 bits, 1: 7 bits
    int parity = 0;    // 0 none, 1 odd, 2 even, 3 space, 4 mark
    int protocol = 0;  // 0 ModBus RTU, 1 ModBus ASCII, 2 ZigBee, 3 USS; -1 none
};

constexpr int kMarkParity = 4;

struct PortBytes {
    std::uint8_t format = 0;
    std::uint8_t protocol = 0;
};

// Format byte: bits 0-3 baud, bit 4 stop bits, bit 5 data bits, bits 6-7 parity 0 to 3.
// Protocol byte: the protocol index plus 1. The format has no room for Mark parity: it is
// sent as parity 3 with 0x10 added to the protocol byte. Indices must be in range.
PortBytes EncodePort(const PortSettings& settings);

// The inverse; a protocol byte whose low half is 0 gives protocol -1.
PortSettings DecodePort(PortBytes bytes);

}  // namespace module
