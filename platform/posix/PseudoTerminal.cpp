// Pseudo-terminals from posix_openpt. Termios requests on the master act on the slave's
// settings, so the master can put the line in raw mode and read the settings the tool chose.

#include "platform/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/posix/TermiosLine.h"

namespace platform {
namespace {

// Reads errno at the moment of the call, so cleanup before it must put the failing call's code
// back.
[[noreturn]] void Throw(const char* what) {
    throw std::system_error(errno, std::system_category(), what);
}

int OpenMaster() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) Throw("posix_openpt");
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        const int code = errno;
        close(master);
        errno = code;
        Throw("unlockpt");
    }
    // Non-blocking mode makes a full line return EAGAIN, which lets Write wait in poll() with a
    // time limit.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    return master;
}

// Returns 0 both on a timeout and when poll() fails, so a wait cut short by a signal looks like a
// timeout.
short PollMaster(int master, short events, int timeoutMs) {
    pollfd fd{master, events, 0};
    return poll(&fd, 1, timeoutMs) > 0 ? fd.revents : short{0};
}

}  // namespace

PseudoTerminal::PseudoTerminal() : master_(OpenMaster()) {
    const char* name = ptsname(master_);
    termios settings{};
    if (name == nullptr || tcgetattr(master_, &settings) != 0) {
        const int code = errno;
        // The destructor does not run when a constructor throws, so the descriptor is closed here.
        close(master_);
        errno = code;
        Throw("ptsname");
    }
    slavePath_ = name;
    posix::MakeRaw(settings);
    tcsetattr(master_, TCSANOW, &settings);
}

PseudoTerminal::~PseudoTerminal() {
    Close();
}

PtyWait PseudoTerminal::Wait(int timeoutMs) const {
    const short revents = PollMaster(master_, POLLIN, timeoutMs);
    // Tested before the hang-up: with POLLIN and POLLHUP both set, the caller can still read the
    // bytes that came first.
    if ((revents & POLLIN) != 0) return PtyWait::Readable;
    if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return PtyWait::HungUp;
    return PtyWait::TimedOut;
}

// 0 stands for nothing waiting, end of file and errors alike; Wait tells a hang-up from silence.
std::size_t PseudoTerminal::Read(std::span<std::uint8_t> buffer) {
    const ssize_t got = read(master_, buffer.data(), buffer.size());
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// The timeout covers each wait for room, not the whole call: with 100 ms, two stalls of 80 ms
// still succeed. After false, part of the bytes may already be sent.
bool PseudoTerminal::Write(std::span<const std::uint8_t> bytes, int timeoutMs) {
    while (!bytes.empty()) {
        const ssize_t sent = write(master_, bytes.data(), bytes.size());
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN) return false;
        if ((PollMaster(master_, POLLOUT, timeoutMs) & POLLOUT) == 0) return false;
    }
    return true;
}

SerialLineSettings PseudoTerminal::Line() const {
    termios settings{};
    tcgetattr(master_, &settings);
    return posix::DecodeLine(settings);
}

void PseudoTerminal::Close() {
    // The destructor calls this too; the -1 set below keeps a descriptor number from being closed
    // twice.
    if (master_ < 0) return;
    close(master_);
    master_ = -1;
}

}  // namespace platform
