// The serial device on POSIX systems: a non-blocking terminal descriptor in raw mode, waited on
// with poll() together with the stop and write wake-ups. Block reads gather bytes until the line
// has been idle for the read timing's gap, which is what the Windows read timeouts do.
//
// Quirks of the devices met in practice: pseudo-terminals have no modem lines (the modem
// ioctls fail with ENOTTY), and when the other side of a pseudo-terminal closes, or a USB
// adapter is pulled, poll() reports POLLHUP at once and forever and read() returns 0. Such a
// device is reported as gone, so that the reader ends instead of spinning.

#include "platform/SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <system_error>

#include "platform/SerialPorts.h"
#include "platform/posix/LowLatency.h"
#include "platform/posix/TermiosLine.h"
#include "platform/posix/WakeSignal.h"

namespace platform {
namespace {

constexpr int kNormalIdleGapMs = 50;
constexpr int kFastIdleGapMs = 5;
constexpr short kTrouble = POLLERR | POLLHUP | POLLNVAL;
constexpr std::chrono::milliseconds kWriteTimeoutConstant{50};
constexpr std::chrono::milliseconds kWriteTimeoutPerByte{50};

std::string SystemText(int code) {
    return std::system_category().message(code);
}

// Errors after which the descriptor is of no further use.
bool MeansGone(int code) {
    return code == EIO || code == ENXIO || code == ENODEV || code == EBADF || code == ENOTTY ||
           code == EPIPE;
}

SerialFailure Failure(std::string step, int code, bool gone) {
    return {std::move(step), SystemText(code), gone};
}

SerialFailure HungUp() {
    return Failure("poll()", EIO, true);
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Waits for `events` on `descriptor` or for the stop wake-up, up to `timeoutMs` (-1: no limit).
enum class Ready { Stop, Device, Quiet, Trouble };

Ready WaitFor(int stop, int descriptor, short events, int timeoutMs) {
    std::array<pollfd, 2> fds{{{stop, POLLIN, 0}, {descriptor, events, 0}}};
    int result = 0;
    do {
        result = poll(fds.data(), fds.size(), timeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result < 0) return Ready::Trouble;
    if (result == 0) return Ready::Quiet;
    if (fds[0].revents != 0) return Ready::Stop;
    if ((fds[1].revents & events) != 0) return Ready::Device;
    return Ready::Trouble;
}

}  // namespace

struct SerialDevice::Impl {
    int descriptor = -1;
    posix::WakeSignal stop;
    posix::WakeSignal write;
    SerialReadTiming timing = SerialReadTiming::Normal;
    SerialLineSettings line;
    std::chrono::steady_clock::time_point lastReceived;
    std::uint32_t events = 0;
    std::string openError;
    bool openDenied = false;

    bool Fail(const std::string& device, int code) {
        openError = device + ": " + SystemText(code);
        openDenied = code == EACCES || code == EPERM;
        return false;
    }
    int IdleGapMs() const {
        return timing == SerialReadTiming::Fast ? kFastIdleGapMs : kNormalIdleGapMs;
    }
    bool WatchesData() const { return (events & kSerialEventRxChar) != 0; }
};

SerialDevice::SerialDevice() : impl_(std::make_unique<Impl>()) {}

SerialDevice::~SerialDevice() {
    Close();
}

bool SerialDevice::Open(int portNumber) {
    Close();
    const std::optional<std::string> device = DeviceForPort(portNumber);
    if (!device) {
        impl_->openError = "COM" + std::to_string(portNumber) + ": no device for this port";
        impl_->openDenied = false;
        return false;
    }
    const int descriptor = open(device->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return impl_->Fail(*device, errno);
    // Raw at once: a pseudo-terminal in its default mode echoes what it receives.
    termios settings{};
    if (tcgetattr(descriptor, &settings) != 0) {
        const int code = errno;
        close(descriptor);
        return impl_->Fail(*device, code);
    }
    posix::MakeRaw(settings);
    if (tcsetattr(descriptor, TCSANOW, &settings) != 0) {
        const int code = errno;
        close(descriptor);
        return impl_->Fail(*device, code);
    }
    // Not shared, as on Windows: further opens fail with EBUSY (except for root).
    ioctl(descriptor, TIOCEXCL);
    posix::AskForLowLatency(descriptor, *device);
    impl_->descriptor = descriptor;
    impl_->openError.clear();
    impl_->openDenied = false;
    return true;
}

const std::string& SerialDevice::OpenError() const {
    return impl_->openError;
}

bool SerialDevice::OpenDenied() const {
    return impl_->openDenied;
}

bool SerialDevice::IsOpen() const {
    return impl_->descriptor >= 0;
}

void SerialDevice::Close() {
    if (impl_->descriptor < 0) return;
    ioctl(impl_->descriptor, TIOCNXCL);
    close(impl_->descriptor);
    impl_->descriptor = -1;
}

std::optional<SerialFailure> SerialDevice::Configure(SerialReadTiming timing,
                                                     std::uint32_t eventMask,
                                                     const SerialLineSettings& line) {
    impl_->timing = timing;
    impl_->events = eventMask;
    impl_->line = line;
    termios settings{};
    if (tcgetattr(impl_->descriptor, &settings) != 0) return Failure("tcgetattr()", errno, false);
    // Request to send on. Devices without modem lines refuse it, which is no reason to fail.
    int rts = TIOCM_RTS;
    ioctl(impl_->descriptor, TIOCMBIS, &rts);
    if (!posix::EncodeLine(settings, line)) return Failure("tcsetattr()", EINVAL, false);
    if (tcsetattr(impl_->descriptor, TCSANOW, &settings) != 0) {
        return Failure("tcsetattr()", errno, false);
    }
    return std::nullopt;
}

std::uint32_t SerialDevice::ConfiguredEvents() const {
    return impl_->events;
}

void SerialDevice::Purge() {
    tcflush(impl_->descriptor, TCIOFLUSH);
}

void SerialDevice::RequestStop() {
    impl_->stop.Raise();
}

void SerialDevice::RequestWrite() {
    impl_->write.Raise();
}

void SerialDevice::ResetWrite() {
    impl_->write.Clear();
}

bool SerialDevice::WriteRequested() const {
    return impl_->write.IsRaised();
}

SerialWait SerialDevice::Wait() {
    // Without received characters among the events, data is left alone: watching it would
    // wake the reader for bytes it never reads. Trouble on the device is reported anyway.
    const short dataEvents = impl_->WatchesData() ? POLLIN : 0;
    std::array<pollfd, 3> fds{{{impl_->stop.Descriptor(), POLLIN, 0},
                               {impl_->descriptor, dataEvents, 0},
                               {impl_->write.Descriptor(), POLLIN, 0}}};
    int result = 0;
    do {
        result = poll(fds.data(), fds.size(), -1);
    } while (result < 0 && errno == EINTR);
    if (result < 0) return {SerialWake::Failed, Failure("poll()", errno, true)};
    if (fds[0].revents != 0) return {SerialWake::Stop, std::nullopt};
    if (fds[2].revents != 0) return {SerialWake::WriteRequest, std::nullopt};
    if ((fds[1].revents & kTrouble) != 0) {
        // Bytes that came before the hang-up are still delivered; the next wait reports it.
        const SerialCount queued = QueuedBytes();
        if (impl_->WatchesData() && !queued.failure && queued.count > 0) {
            return {SerialWake::CommEvent, std::nullopt};
        }
        return {SerialWake::Failed, HungUp()};
    }
    return {SerialWake::CommEvent, std::nullopt};
}

SerialCount SerialDevice::QueuedBytes() {
    int queued = 0;
    if (ioctl(impl_->descriptor, FIONREAD, &queued) != 0) {
        return {0, false, Failure("ioctl(FIONREAD)", errno, MeansGone(errno))};
    }
    return {static_cast<std::size_t>(queued), false, std::nullopt};
}

SerialCount SerialDevice::Read(std::span<std::uint8_t> block, const BlockEnd& end) {
    SerialCount result;
    while (result.count < block.size()) {
        const std::span<std::uint8_t> rest = block.subspan(result.count);
        const ssize_t got = read(impl_->descriptor, rest.data(), rest.size());
        if (got > 0) {
            impl_->lastReceived = std::chrono::steady_clock::now();
            result.count += static_cast<std::size_t>(got);
            result.complete = end.Ends(block.first(result.count)) && NothingWaiting();
            if (result.complete) return result;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN) {
            result.failure = Failure("read()", errno, MeansGone(errno));
            return result;
        }
        // End of file is the other side hanging up: what came before it is a block, and the
        // next wait reports the hang-up.
        if (got == 0) {
            if (result.count == 0) result.failure = Failure("read()", EIO, true);
            return result;
        }
        const std::size_t missing = end.length > result.count ? end.length - result.count : 0;
        const Ready ready = WaitFor(impl_->stop.Descriptor(), impl_->descriptor, POLLIN,
                                    WaitForRestMs(impl_->line, missing, impl_->IdleGapMs()));
        if (ready == Ready::Stop) result.stopped = true;
        if (ready != Ready::Device) return result;
    }
    return result;
}

void SerialDevice::WaitForSilence() {
    const auto end = impl_->lastReceived + InterFrameSilence(impl_->line);
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - now);
        const timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                               static_cast<long>(left.count() % 1000000000)};
        pollfd stop{impl_->stop.Descriptor(), POLLIN, 0};
        if (ppoll(&stop, 1, &timeout, nullptr) > 0) return;
    }
}

std::optional<SerialFailure> SerialDevice::Write(std::span<const std::uint8_t> bytes) {
    // A line that takes no bytes (a peer that stopped reading) ends the write short after
    // 50 ms plus 50 ms per byte, as the Windows write timeouts do; the bytes left are dropped.
    const auto byteCount = static_cast<std::chrono::milliseconds::rep>(bytes.size());
    const auto deadline =
        std::chrono::steady_clock::now() + kWriteTimeoutPerByte * byteCount + kWriteTimeoutConstant;
    while (!bytes.empty()) {
        const ssize_t sent = write(impl_->descriptor, bytes.data(), bytes.size());
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN) return Failure("write()", errno, MeansGone(errno));
        const Ready ready = WaitFor(impl_->stop.Descriptor(), impl_->descriptor, POLLOUT,
                                    MillisecondsUntil(deadline));
        if (ready == Ready::Stop || ready == Ready::Quiet) return std::nullopt;
        if (ready == Ready::Trouble) return Failure("write()", EIO, true);
    }
    return std::nullopt;
}

// Real-time scheduling would need privileges, and a real-time reader that ever spun would
// starve the machine; the reader's latency comes from poll() waking it.
void RaiseCurrentThreadPriority() {
    // The reader's block ends when the line has been idle for the gap; a reader that waits for
    // a processor after that delays every reply. Where the system allows it (root, or the
    // CAP_SYS_NICE capability), the thread gets the strongest nice value; elsewhere it keeps
    // its priority, and nothing else changes. Timer slack is cut so the gap ends on time.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20);
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace platform
