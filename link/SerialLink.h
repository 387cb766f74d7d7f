#pragma once
// What the transaction engine needs of a serial port. The real driver and the simulator's
// linked port implement it. Received blocks reach the owner as WM_PORT_DATA, sent with
// Dialog::SendMessage (wParam: a PortBlock the receiver takes ownership of; lParam: byte count).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kit/Types.h"

namespace kit {
class Dialog;
}

namespace devlink {

// Messages from a serial port to its owner window.
constexpr unsigned WM_PORT_BREAK = kit::kWmUser + 1;
constexpr unsigned WM_PORT_CTS = kit::kWmUser + 2;
constexpr unsigned WM_PORT_ERROR = kit::kWmUser + 4;
constexpr unsigned WM_PORT_RING = kit::kWmUser + 5;
// The device went away (adapter pulled, line hung up): the reader has ended after its error
// box. lParam: the port number.
constexpr unsigned WM_PORT_GONE = kit::kWmUser + 6;
constexpr unsigned WM_PORT_DATA = kit::kWmUser + 7;
constexpr unsigned WM_PORT_FLAGCHAR = kit::kWmUser + 8;
constexpr unsigned WM_PORT_SENT = kit::kWmUser + 9;

// Comm events a port can be opened for (the Windows bit values).
constexpr std::uint32_t EV_RXCHAR = 0x0001;
constexpr std::uint32_t EV_RXFLAG = 0x0002;
constexpr std::uint32_t EV_CTS = 0x0008;
constexpr std::uint32_t EV_BREAK = 0x0040;
constexpr std::uint32_t EV_ERR = 0x0080;
constexpr std::uint32_t EV_RING = 0x0100;

// The largest block one read delivers, and the size of every receive buffer.
constexpr std::size_t kBlockSize = 640;

// One received block, allocated by the port and owned by whoever handles WM_PORT_DATA.
using PortBlock = std::array<std::uint8_t, kBlockSize>;

enum class ReadMode { Normal = 0, Fast = 1 };

struct LineSettings {
    int baud = 9600;
    char parity = 'N';  // N, O, E, S or M
    int dataBits = 8;
    int stopBits = 1;
};

// Why the last OpenPort failed: the system's text, and whether the user lacks the rights.
struct OpenFailure {
    std::string reason;
    bool accessDenied = false;
};

class SerialLink {
  public:
    virtual ~SerialLink() = default;

    // Read timing for the next OpenPort: Normal ends a block after 50 ms idle, Fast after 5 ms.
    virtual void SetReadMode(ReadMode mode) = 0;
    // Opens device "COM<port>" for `owner`, stopping a running reader first. False only when
    // the device cannot be opened (nothing shown).
    virtual bool OpenPort(kit::Dialog& owner, int port, const LineSettings& line,
                          std::uint32_t eventMask, int writeBufferSize) = 0;
    // Starts delivering received blocks; true when the reader runs.
    virtual bool StartReader() = 0;
    // Hands `bytes` over for writing and returns at once. Input not yet read is discarded
    // before the write. Blocks longer than the write buffer are refused (false).
    virtual bool QueueWrite(std::span<const std::uint8_t> bytes) = 0;
    // The answer to the next QueueWrite is `length` bytes long, CRC included (0: not known).
    // A port that can may then hand the answer over once those bytes are there and their CRC
    // checks, and drop what follows it until the next write. The line going idle still ends
    // every other block.
    virtual void ExpectReply(std::size_t /*length*/) {}
    // Asks the reader to close the port and end; returns at once.
    virtual void RequestStop() = 0;
    // After a failed OpenPort: why, when the port can tell.
    virtual OpenFailure LastOpenFailure() const { return {}; }
};

}  // namespace devlink
