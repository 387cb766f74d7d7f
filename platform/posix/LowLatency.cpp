/*
 * Reads the port's driver settings, adds the low-latency bit and writes them back; a failed ioctl
 * ends in a debug line and the caller is not told, and outside Linux the function does nothing.
 */
#include "platform/posix/LowLatency.h"

#include <sys/ioctl.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#ifdef __linux__
#include <linux/serial.h>
#endif

#include "platform/Log.h"

namespace platform::posix {
namespace {

// Ports are opened again and again (every change of speed): one line says it for all.
void LogRefusalOnce(const std::string& device, int code) {
    static std::atomic<bool> logged{false};
    // exchange() sets the flag and returns its old value in one step, so two threads failing
    // together still log one line.
    if (logged.exchange(true)) return;
    LogDebug("serial", device + ": no low latency from the driver (" +
                           std::system_category().message(code) + "); carrying on without it");
}

}  // namespace

void AskForLowLatency(int descriptor, const std::string& device) {
#ifdef __linux__
    constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
    serial_struct serial{};
    if (ioctl(descriptor, TIOCGSERIAL, &serial) != 0) {
        LogRefusalOnce(device, errno);
        return;
    }
    if ((serial.flags & kLowLatency) != 0) return;
    serial.flags |= kLowLatency;
    if (ioctl(descriptor, TIOCSSERIAL, &serial) != 0) LogRefusalOnce(device, errno);
#else
    static_cast<void>(descriptor);
    static_cast<void>(device);
#endif
}

}  // namespace platform::posix
