/*
 * Decodes a poll answer by fixed byte positions. ReadIoAnswer checks the length once, for the
 * highest position used plus the CRC, and the helpers then index without checks of their own. The
 * two version tests decide whether the counters and the battery are filled in or left empty. The
 * CRC is counted in the length but not verified here.
 */
#include "module/io/IoAnswer.h"

namespace module {
namespace {

constexpr std::size_t kFirstWord = 3;  // after address, function byte and byte count
constexpr std::size_t kHardwareAddressAt = 15;
// The counters arrive in the order DI22, DI23, DI21, DI20, not in numeric order.
constexpr std::size_t kDi22At = 16;
constexpr std::size_t kDi23At = 18;
constexpr std::size_t kDi21At = 20;
constexpr std::size_t kDi20At = 22;
constexpr std::size_t kBatteryAt = 24;
constexpr std::size_t kCrcBytes = 2;

// Both `at` and `at + 1` must lie inside the reply; 0x12, 0x34 gives 0x1234.
std::uint16_t WordAt(std::span<const std::uint8_t> reply, std::size_t at) {
    return static_cast<std::uint16_t>(reply[at] << 8 | reply[at + 1]);
}

app::CModuleIO ReadImage(std::span<const std::uint8_t> reply) {
    app::CModuleIO io;
    io.inputs0 = WordAt(reply, kFirstWord);
    io.inputs1 = WordAt(reply, kFirstWord + 2);
    io.outputs0 = WordAt(reply, kFirstWord + 4);
    io.outputs1 = WordAt(reply, kFirstWord + 6);
    io.aq0Value = WordAt(reply, kFirstWord + 8);
    io.aq1Value = WordAt(reply, kFirstWord + 10);
    return io;
}

}  // namespace

bool ReportsHighSpeedCounts(std::uint16_t deviceVersion) {
    return deviceVersion > 9488 || (deviceVersion > 4352 && deviceVersion < 8192);
}

bool ReportsBattery(std::uint16_t deviceVersion) {
    return deviceVersion > 12855 || (deviceVersion > 4095 && deviceVersion < 8193);
}

std::optional<IoAnswer> ReadIoAnswer(std::span<const std::uint8_t> reply,
                                     std::uint16_t deviceVersion) {
    // 24 + 1 + 2 makes 27 bytes the shortest reply accepted, which also covers the last word, at
    // 22 and 23.
    if (reply.size() < kBatteryAt + 1 + kCrcBytes) return std::nullopt;
    IoAnswer answer;
    answer.image = ReadImage(reply);
    answer.hardwareAddress = reply[kHardwareAddressAt];
    if (ReportsHighSpeedCounts(deviceVersion)) {
        answer.counts = HighSpeedCounts{WordAt(reply, kDi20At), WordAt(reply, kDi21At),
                                        WordAt(reply, kDi22At), WordAt(reply, kDi23At)};
    }
    if (ReportsBattery(deviceVersion)) answer.batteryTenths = reply[kBatteryAt];
    return answer;
}

}  // namespace module
