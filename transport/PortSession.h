#pragma once
// One opening of a serial port: the device, its write buffer, and the reader thread's work.
// CSerialPort creates one per OpenPort and shares it with the reader, so that a reader that
// cannot be joined at once (it waits for the user-interface thread to take a message) ends
// safely on its own, touching nothing but its session and the host.
//
// Delivery gate: every message to the owner and every error box goes through the host's Send,
// and the call checks on the user-interface thread whether the session was stopped. A stopped
// session therefore never calls into its owner, even when the owner is gone by then.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "kit/Dialog.h"
#include "kit/Host.h"
#include "link/SerialLink.h"
#include "platform/SerialDevice.h"

namespace transport {

class PortSession {
  public:
    // `owner` receives the messages; host and owner must outlive every delivery.
    PortSession(kit::Host& host, kit::Dialog& owner, int portNumber, std::uint32_t eventMask,
                std::size_t writeBufferSize);

    // User-interface thread. Opens and configures the device, then purges it. False only when
    // the device cannot be opened; a configuration step that fails shows the port error box.
    bool Open(devlink::ReadMode mode, const devlink::LineSettings& line);
    const std::string& OpenError() const { return device_.OpenError(); }
    bool OpenDenied() const { return device_.OpenDenied(); }
    // Purges what arrived before the reader existed and marks the reader as running.
    void PrepareReader();
    // Copies `bytes` into the write buffer and wakes the reader; false when they do not fit or
    // the session has ended. `replyLength`: the answer's length with its CRC, 0 when unknown.
    bool QueueWrite(std::span<const std::uint8_t> bytes, std::size_t replyLength);
    // Bytes dropped unread: input waiting when a request was written, and what came after an
    // answer that ended by its length.
    std::size_t DiscardedBytes() const { return discarded_; }
    // Ends the session: the reader is asked to stop and no message reaches the owner from now
    // on. True when the reader is inside a delivery, waiting for the user-interface thread; it
    // does no more I/O then, and joining it from that thread would never return.
    bool Stop();
    bool Ended() const;
    bool ReaderRunning() const { return readerRunning_; }
    // Closes the device under the port lock; nothing happens when it is closed.
    void CloseDevice();

    // The reader thread's body: waits and serves until stopped or the device is gone, then
    // closes the device.
    void RunReader();

  private:
    bool Step();
    bool OnCommEvent();
    bool Receive();
    bool ReadAndDeliver();
    bool WriteQueued();
    // Drops the input waiting now and counts it. The caller holds the port lock.
    void DiscardInput();

    bool DeliverBlock(std::unique_ptr<devlink::PortBlock> block, std::size_t count);
    bool Notify(unsigned message);
    // Shows the port error box; true when the reader goes on.
    bool Report(const platform::SerialFailure& failure);
    // Runs `call` on the user-interface thread unless the session has ended; false when it
    // has ended (before or during the call).
    bool RunOnUiThread(const std::function<void()>& call);

    kit::Host& host_;
    kit::Dialog& owner_;
    const int portNumber_;
    const std::uint32_t eventMask_;
    platform::SerialDevice device_;

    // Serialises opening, reads, writes and queries. The user-interface thread takes it only
    // while no reader does I/O, so it never waits for the line.
    std::mutex portLock_;
    std::mutex bufferLock_;  // the write buffer, filled by QueueWrite while the reader runs
    std::vector<std::uint8_t> writeBuffer_;
    std::size_t writeLength_ = 0;
    std::size_t writeReplyLength_ = 0;  // with the write buffer

    // The reader's own: the answer awaited since the last write, and whether it has been
    // handed over (what follows belongs to nothing until the next write).
    std::size_t replyLength_ = 0;
    bool answered_ = false;
    std::atomic<std::size_t> discarded_{0};

    std::atomic<bool> readerRunning_{false};
    mutable std::mutex gate_;
    bool ended_ = false;
    bool delivering_ = false;
};

}  // namespace transport
