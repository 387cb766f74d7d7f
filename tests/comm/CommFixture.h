#pragma once
// The surroundings of the second communication layer under the virtual host: a main window
// that exists, the timer service and the context the transports are made with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "platform/LoopbackAliases.h"
#include "platform/UdpSocket.h"
#include "transport/Comm.h"

// Two devices on one port, or a sender other than the device, need loopback addresses beyond
// 127.0.0.1. Wine cannot bind those: there a test that needs them is skipped, saying why.
#define RAZ_SKIP_WITHOUT_LOOPBACK_ALIASES() \
    if (!platform::LoopbackAliasesWork())   \
    GTEST_SKIP() << "this system binds datagram sockets on loopback only to 127.0.0.1 (Wine)"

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
