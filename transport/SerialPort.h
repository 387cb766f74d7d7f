#pragma once
// The real serial port: a "COMn" device served by one reader thread per opening. Received
// blocks reach the owner window as WM_PORT_DATA, sent synchronously through the host (the
// reader waits until the owner's handler has returned); every write is followed by
// WM_PORT_SENT. A device that fails shows the port error box ("Application Error").
//
// Threads: every public function belongs to the user-interface thread. The reader never calls
// into an owner whose port was stopped, reopened or destroyed, even when that happens inside
// the owner's own handler of a message from this reader.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "kit/Host.h"
#include "link/SerialLink.h"

namespace transport {

class PortSession;

class CSerialPort final : public devlink::SerialLink {
  public:
    // The host delivers the messages and shows the error boxes; it must outlive the port.
    explicit CSerialPort(kit::Host& host);
    // Stops the reader and waits for it to end.
    ~CSerialPort() override;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    void SetReadMode(devlink::ReadMode mode) override { readMode_ = mode; }
    // Stops and joins a running reader first, then opens, configures (a failing step shows
    // the port error box and still returns true) and purges the device. The new port has no
    // reader until StartReader. False only when the device cannot be opened: no box then, and
    // LastOpenError() says why. `writeBufferSize` bytes is the longest block QueueWrite takes.
    bool OpenPort(kit::Dialog& owner, int port, const devlink::LineSettings& line,
                  std::uint32_t eventMask, int writeBufferSize) override;
    // Discards what arrived since the opening and starts the reader. True when a reader runs.
    bool StartReader() override;
    // Copies `bytes` for the reader to write and returns at once. False when they are longer
    // than the write buffer (nothing is written) or the port is not open.
    bool QueueWrite(std::span<const std::uint8_t> bytes) override;
    // The next QueueWrite's answer is `length` bytes with its CRC: the reader hands it over
    // once they are there and the CRC checks, without waiting for the line to go idle.
    void ExpectReply(std::size_t length) override { expectedReply_ = length; }
    // Bytes received and dropped unread since the opening (see PortSession).
    std::size_t DiscardedBytes() const;
    // Asks the reader to close the device and end; returns at once. The next OpenPort or the
    // destructor waits for it. A port without a reader is closed here.
    void RequestStop() override;

    // Why the last OpenPort failed, with the system's text; empty after a success.
    std::string LastOpenError() const { return lastOpenError_; }
    devlink::OpenFailure LastOpenFailure() const override {
        return {lastOpenError_, lastOpenDenied_};
    }
    // True from StartReader until the reader has ended (stopped, or the device is gone).
    bool IsReaderRunning() const;

  private:
    // Stops the session and waits for its reader, or leaves a reader that is waiting for
    // this thread to end by itself; closes the device either way.
    void EndSession();

    kit::Host& host_;
    devlink::ReadMode readMode_ = devlink::ReadMode::Normal;
    std::shared_ptr<PortSession> session_;
    std::thread reader_;
    std::string lastOpenError_;
    bool lastOpenDenied_ = false;
    std::size_t expectedReply_ = 0;  // for the next QueueWrite only
};

}  // namespace transport
