// The transports' configuration strings, which carry the instrument hosts of the settings file:
// the input is one string, read as a serial, a UDP and a watch configuration.

#include <cstdint>
#include <optional>
#include <string_view>

#include "transport/CommConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<Comm::SerialConfig> serial = Comm::ParseSerialConfig(text)) {
        if (serial->portIndex < 0 || serial->portIndex > 3) __builtin_trap();
        if (serial->Baud() <= 0) __builtin_trap();
    }
    if (const std::optional<Comm::UdpConfig> udp = Comm::ParseUdpConfig(text)) {
        if (udp->host.size() >= size) __builtin_trap();  // the host is a part before ':'
    }
    static_cast<void>(Comm::ParseWatchPort(text));
    return 0;
}
