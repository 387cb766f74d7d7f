#pragma once
// A serial port wired straight to a simulated module under a kit::Host, so that the
// transaction engine runs against the module with virtual time and no threads. Each write
// goes to the module at once; its reply reaches the owner as WM_PORT_DATA after the
// module's reply delay, in blocks of at most devlink::kBlockSize bytes, as the reader would
// deliver them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "kit/Host.h"
#include "link/SerialLink.h"
#include "sim/Module.h"

namespace sim {

class LinkedPort final : public devlink::SerialLink {
  public:
    // The port answers to "COM<portNumber>" only. Host and module must outlive it. The
    // module's clock runs with the host's tick from now on.
    LinkedPort(kit::Host& host, Module& module, int portNumber);

    void SetReadMode(devlink::ReadMode mode) override { readMode_ = mode; }
    // Ends the running session first (its pending replies are dropped); succeeds only for
    // the port's own number.
    bool OpenPort(kit::Dialog& owner, int port, const devlink::LineSettings& line,
                  std::uint32_t eventMask, int writeBufferSize) override;
    // True after a successful open.
    bool StartReader() override;
    // Hands `bytes` to the module while the port is open and reading; false otherwise or when
    // the block is longer than the write buffer. When the PC's line settings differ from the
    // module's, the module hears only noise and stays silent.
    bool QueueWrite(std::span<const std::uint8_t> bytes) override;
    // Closes the port; replies not yet delivered are dropped.
    void RequestStop() override;

    // The adapter is pulled: the session ends, the owner is told with WM_PORT_GONE (as the
    // driver does after its box) and the port cannot be opened until Replug.
    void Unplug();
    void Replug() { unplugged_ = false; }
    // Called with every block the tool writes, before the module hears it: a test may change
    // the module's faults or unplug the port there, for this very request on.
    void SetWriteObserver(std::function<void(std::span<const std::uint8_t>)> observer) {
        writeObserver_ = std::move(observer);
    }

    bool IsOpen() const { return open_; }
    devlink::ReadMode readMode() const { return readMode_; }
    const devlink::LineSettings& line() const { return line_; }

  private:
    void EndSession();
    void PostReply(std::vector<std::uint8_t> reply);
    void PostPiece(std::vector<std::uint8_t> piece, unsigned delayMs);

    kit::Host& host_;
    Module& module_;
    int portNumber_;
    kit::Dialog* owner_ = nullptr;
    devlink::LineSettings line_;
    devlink::ReadMode readMode_ = devlink::ReadMode::Normal;
    std::size_t writeBufferSize_ = 0;
    bool open_ = false;
    bool reading_ = false;
    bool unplugged_ = false;
    std::function<void(std::span<const std::uint8_t>)> writeObserver_;
    // Counts sessions; a posted reply carries the session it belongs to and is delivered only
    // while that session lasts. Shared so that a reply outliving the port sees it gone.
    std::shared_ptr<std::uint64_t> session_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace sim
