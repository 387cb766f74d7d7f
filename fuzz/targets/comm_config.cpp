// The transports' configuration strings, which carry the instrument hosts of the settings file:
// the input is one string, read as a serial, a UDP and a watch configuration, and as the
// instrument's dotted address the calibration dialog sends to.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/UdpSocket.h"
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
    // An address read back from its own dotted text is the same address.
    if (const std::optional<std::uint32_t> address = platform::ParseDottedIpv4(text)) {
        if (platform::ParseDottedIpv4(platform::DottedText(*address)) != address) __builtin_trap();
        if (text.size() > 15) __builtin_trap();  // four fields of at most three digits
    }
    return 0;
}
