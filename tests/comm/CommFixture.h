#pragma once
// The surroundings of the second communication layer under the virtual host: a main window
// that exists, the timer service and the context the transports are made with.

#include <memory>
#include <string>

#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "platform/UdpSocket.h"
#include "transport/Comm.h"

namespace commtest {

class MainWindow final : public kit::Dialog {
  public:
    explicit MainWindow(kit::Host& host) : kit::Dialog(host, kit::HiddenWindowTemplate(1, "main")) {
        Create();
    }
};

// The system's sockets, started before any socket is made (Winsock needs it; POSIX does not).
struct SocketsStarted {
    SocketsStarted() {
        std::string error;
        started = platform::StartSockets(error);
    }
    bool started = false;
};

struct CommWorld {
    // The virtual clock starts at 08:00:00.000 UTC unless told otherwise.
    explicit CommWorld(kit::LocalTime start = {2026, 1, 5, 8, 0, 0, 1, 0})
        : host(start), main(host), timer(host), context{host, timer, &main} {}

    SocketsStarted sockets;
    kit::VirtualHost host;
    MainWindow main;
    Timer::CDTimer timer;
    Comm::CommContext context;
};

}  // namespace commtest
