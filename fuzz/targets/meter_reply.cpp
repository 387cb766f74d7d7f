// The measuring instrument's datagrams: the input is one datagram as the UDP transport receives
// it (up to 8192 bytes). A reply that parses must format both readings.

#include <cstdint>
#include <optional>
#include <span>

#include "dialogs/calibration/MeterProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const std::optional<calibration::MeterReply> reply =
        calibration::ParseMeterReply(std::span(data, size));
    if (!reply) return 0;
    if (size < 16 || (data[0] != 'L' && data[0] != 'M')) __builtin_trap();
    for (const std::int16_t raw : reply->raw) {
        if (calibration::ReadingText(raw).empty()) __builtin_trap();
    }
    return 0;
}
