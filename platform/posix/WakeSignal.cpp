// The wake-up pipe. Both ends are non-blocking: a raise into a full pipe is already raised,
// and clearing reads until the pipe is empty.

#include "platform/posix/WakeSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace platform::posix {
namespace {

void MakeNonBlocking(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

}  // namespace

WakeSignal::WakeSignal() {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) throw std::system_error(errno, std::system_category(), "pipe");
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    MakeNonBlocking(readEnd_);
    MakeNonBlocking(writeEnd_);
}

WakeSignal::~WakeSignal() {
    close(readEnd_);
    close(writeEnd_);
}

void WakeSignal::Raise() {
    const char token = 1;
    // A full pipe (EAGAIN) is raised already.
    [[maybe_unused]] const ssize_t written = write(writeEnd_, &token, 1);
}

bool WakeSignal::IsRaised() const {
    pollfd fd{readEnd_, POLLIN, 0};
    return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
}

void WakeSignal::Clear() {
    std::array<char, 64> drain{};
    while (read(readEnd_, drain.data(), drain.size()) > 0) {
    }
}

}  // namespace platform::posix
