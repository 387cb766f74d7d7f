#pragma once
// One serial device, "COMn", as a reader thread uses it: opening, line settings, a wait that
// wakes on a stop request, a comm event (received data) or a write request, block reads that
// end when the line goes idle, purges and writes. Windows: overlapped I/O with comm events.
// POSIX: termios with poll() on the device and on two wake-up descriptors.
//
// Threads: Open, Configure and Close belong to whoever owns the device while no reader runs;
// RequestStop and RequestWrite may be called from any thread; the rest belongs to the reader.
// The caller serialises I/O against opening with its own lock.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

struct SerialLineSettings {
    int baud = 9600;
    char parity = 'N';  // N(one), O(dd), E(ven), S(pace) or M(ark); lower case is accepted
    int dataBits = 8;   // 5 to 8
    int stopBits = 1;   // 1 or 2

    bool operator==(const SerialLineSettings&) const = default;
};

// How long the line must stay idle to end a block: 50 ms (Normal) or 5 ms (Fast).
enum class SerialReadTiming { Normal, Fast };

// Comm events a device can wait for, with the Windows bit values. Only received characters
// wake a POSIX device; the other events exist on Windows alone.
inline constexpr std::uint32_t kSerialEventRxChar = 0x0001;

// A system call that failed: the step as the error box names it, the system's own text for
// the error, and whether the device has gone (unplugged, hung up), so that waiting on it
// again would only fail again.
struct SerialFailure {
    std::string step;
    std::string text;
    bool deviceGone = false;
};

enum class SerialWake { Stop, CommEvent, WriteRequest, Failed };

struct SerialWait {
    SerialWake wake = SerialWake::Stop;
    std::optional<SerialFailure> failure;  // set with Failed, which always means deviceGone
};

// A byte count from a read or a queue query.
struct SerialCount {
    std::size_t count = 0;
    bool stopped = false;  // a stop request cut the read short
    std::optional<SerialFailure> failure;
    bool complete = false;  // the read ended on a whole reply (BlockEnd), not on an idle line
};

// Where a block may end before the line goes idle: once exactly `length` bytes are there,
// `accepts` takes them for a whole reply and no further byte is waiting. More bytes, fewer
// bytes or bytes it refuses leave the end to the idle gap. No length (0): the idle gap alone.
struct BlockEnd {
    std::size_t length = 0;
    bool (*accepts)(std::span<const std::uint8_t>) = nullptr;

    // True when `read`, everything read so far, is the whole reply.
    bool Ends(std::span<const std::uint8_t> read) const {
        return length > 0 && read.size() == length && accepts != nullptr && accepts(read);
    }
};

class SerialDevice {
  public:
    // Creates the stop and write requests, neither signalled; the device starts closed.
    SerialDevice();
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens the device of port "COM<portNumber>" for exclusive use, closing one still open.
    // False when it cannot be opened; OpenError() then tells why, with the system's text.
    bool Open(int portNumber);
    const std::string& OpenError() const;
    // True when the last Open failed because the user lacks the rights to the device.
    bool OpenDenied() const;
    bool IsOpen() const;
    // Closes the device; nothing happens when it is closed.
    void Close();

    // Applies the read timing, the comm events to wait for and the line settings, in the
    // system's order, and stops at the first step that fails. The device stays open.
    std::optional<SerialFailure> Configure(SerialReadTiming timing, std::uint32_t eventMask,
                                           const SerialLineSettings& line);
    // The comm events the device is configured for (kSerialEventRxChar and the like).
    std::uint32_t ConfiguredEvents() const;
    // Clears line errors and discards unread input and unsent output.
    void Purge();

    // A stop request stays signalled for good; a write request until ResetWrite.
    void RequestStop();
    void RequestWrite();
    void ResetWrite();

    // True while a write request is signalled.
    bool WriteRequested() const;

    // Waits without time limit for a stop request, a write request or a comm event; when
    // several are pending, that order decides: a write purges the input that came before it,
    // which therefore cannot answer the request written. A hang-up or a failed wait gives
    // Failed.
    SerialWait Wait();
    // Bytes received and not read yet.
    SerialCount QueuedBytes();
    // Reads into `block` until it is full, `end` says a whole reply is there, or the line
    // stays idle for the read timing's gap. A stop request ends the read early.
    SerialCount Read(std::span<std::uint8_t> block, const BlockEnd& end = {});
    // Waits until the line has been silent for the inter-frame silence since the last byte
    // read, or a stop request comes: a request written sooner would run into the answer before
    // it on the module's side of the line.
    void WaitForSilence();
    // Writes all of `bytes`; a stop request ends it early without a failure.
    std::optional<SerialFailure> Write(std::span<const std::uint8_t> bytes);

  private:
    // True when no byte waits to be read.
    bool NothingWaiting();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Start bit, data bits, parity bit, stop bits.
inline int BitsPerCharacter(const SerialLineSettings& line) {
    return 1 + line.dataBits + ((line.parity == 'N' || line.parity == 'n') ? 0 : 1) + line.stopBits;
}

// How long a read waits for the next byte while `missing` bytes of a reply of known length are
// still to come: the idle gap `gapMs`, or the time those bytes take on `line` when that is
// longer, so that an answer a USB adapter hands over in chunks is not cut at a pause between
// two of them. A reply that stays short (an exception answer, a module that answers otherwise)
// still ends, only later.
inline int WaitForRestMs(const SerialLineSettings& line, std::size_t missing, int gapMs) {
    if (missing == 0 || line.baud <= 0) return gapMs;
    const auto restMs =
        (static_cast<long long>(missing) * BitsPerCharacter(line) * 1000 + line.baud - 1) /
        line.baud;
    return restMs > gapMs ? static_cast<int>(restMs) : gapMs;
}

// The silence that separates two frames on `line`: 3.5 character times, at least 1 ms.
inline std::chrono::microseconds InterFrameSilence(const SerialLineSettings& line) {
    constexpr std::chrono::microseconds kShortest{1000};
    if (line.baud <= 0) return kShortest;
    const std::chrono::microseconds silence{
        (35LL * BitsPerCharacter(line) * 100000 + line.baud - 1) / line.baud};
    return silence > kShortest ? silence : kShortest;
}

inline bool SerialDevice::NothingWaiting() {
    const SerialCount queued = QueuedBytes();
    return !queued.failure && queued.count == 0;
}

// Gives the calling thread the highest priority the system grants it.
void RaiseCurrentThreadPriority();

}  // namespace platform
