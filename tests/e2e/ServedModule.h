#pragma once
// A simulated RAZ6100 at address 1, served on a new pseudo-terminal by a thread of its own.
// Only the server thread touches the module: the test asks for faults through atomics and
// reads copies of the module's log and of what it runs, exchanged on the server thread
// between frames.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/PseudoTerminal.h"
#include "sim/Module.h"
#include "sim/PtyServer.h"

namespace e2etest {

using Bytes = std::vector<std::uint8_t>;

class ServedModule {
  public:
    // Throws std::system_error when no pseudo-terminal can be had. The server stays when the
    // tool closes the line, whatever `options` say: the tool reopens it.
    explicit ServedModule(sim::PtyServerOptions options = {});
    // Stops the server and waits for it (at most about 100 ms).
    ~ServedModule();
    ServedModule(const ServedModule&) = delete;
    ServedModule& operator=(const ServedModule&) = delete;

    // "COM9=/dev/pts/N": the port-map entry that lists the module's line as COM9.
    std::string PortEntry() const;

    // The frames the module has received, oldest first. The copy is renewed on the server
    // thread after every frame, before the frame is answered, and at least every 100 ms.
    std::vector<Bytes> ReceivedFrames() const;
    // The image of the module's last complete download, and the device version it reports;
    // renewed with the log.
    Bytes DownloadedProgram() const;
    std::uint16_t DeviceVersion() const;
    // The module stops answering, or answers again, from the next frame it takes on.
    void SetSilent(bool silent) { silentWanted_ = silent; }

  private:
    // On the server thread: applies the wanted faults and renews the copy of the log.
    // Returns whether the server is to stop.
    bool Exchange();

    sim::Module module_{sim::Model::RAZ6100, 1};
    platform::PseudoTerminal terminal_;
    std::atomic<bool> silentWanted_{false};
    std::atomic<bool> stop_{false};
    mutable std::mutex logMutex_;
    std::vector<Bytes> received_;
    Bytes program_;
    std::uint16_t deviceVersion_ = 0;
    std::size_t copiedCount_ = 0;  // server thread only
    std::thread server_;
};

}  // namespace e2etest
