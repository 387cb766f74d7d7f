// The boot loader's program download: enter (0x84), packet count (0x85) and the 512-byte
// packets (0x86). The answers carry no meaning for the tool, whose only concern is that one
// arrives; they echo the count and number the stored packets to help whoever reads a trace.

#include <algorithm>
#include <array>
#include <optional>

#include "sim/Commands.h"

namespace sim {
namespace {

constexpr std::uint8_t kEnterDownload = 0x84;
constexpr std::uint8_t kPacketCount = 0x85;
constexpr std::uint8_t kProgramPacket = 0x86;

// [address, function, value low, value high, CRC].
Reply AnswerWithNumber(const ModuleState& state, std::uint8_t function, std::uint16_t value) {
    const std::array<std::uint8_t, 2> payload{static_cast<std::uint8_t>(value & 0xFFU),
                                              static_cast<std::uint8_t>(value >> 8)};
    return MakeFrame(state.address, function, payload);
}

// The `length` characters after the first `marker` in `image`, when the marker is there and
// followed by that many characters.
std::optional<std::string_view> AfterMarker(const std::vector<std::uint8_t>& image,
                                            std::string_view marker, std::size_t length) {
    const auto found = std::search(image.begin(), image.end(), marker.begin(), marker.end());
    const auto rest = static_cast<std::size_t>(image.end() - found);
    if (found == image.end() || rest < marker.size() + length) return std::nullopt;
    const auto* start = reinterpret_cast<const char*>(&*found) + marker.size();
    return std::string_view(start, length);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "5007" -> 0x5007.
std::optional<std::uint16_t> ProgramVersion(const std::vector<std::uint8_t>& image) {
    const auto digits = AfterMarker(image, kProgramVersionMarker, 4);
    if (!digits || !std::ranges::all_of(*digits, IsDigit)) return std::nullopt;
    unsigned version = 0;
    for (const char digit : *digits) version = (version << 4) | static_cast<unsigned>(digit - '0');
    return static_cast<std::uint16_t>(version);
}

// "2.1" -> 0x21.
std::optional<std::uint8_t> BootVersion(const std::vector<std::uint8_t>& image) {
    const auto text = AfterMarker(image, kBootVersionMarker, 3);
    if (!text || !IsDigit((*text)[0]) || (*text)[1] != '.' || !IsDigit((*text)[2])) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>((((*text)[0] - '0') << 4) | ((*text)[2] - '0'));
}

// The download is complete: the module runs what it received.
void RunDownloadedImage(ModuleState& state) {
    DownloadState& download = state.download;
    download.program = std::move(download.received);
    download.received.clear();
    download.receiving = false;
    download.fastLine = false;
    const bool writtenByIap = download.iapRunning;
    download.iapRunning = false;
    state.bootLoader = true;
    if (const auto boot = BootVersion(download.program)) {
        if (!writtenByIap) return;  // the boot loader cannot overwrite itself
        download.awaitingPowerCycle = true;
        download.writtenBootVersion = *boot;
        download.bootWrittenMs = state.nowMs;
        return;
    }
    if (AfterMarker(download.program, kIapMarker, 0)) {
        download.iapRunning = true;
        return;
    }
    state.bootLoader = false;
    if (const auto version = ProgramVersion(download.program)) state.deviceVersion = *version;
}

bool TakesPacket(const ModuleState& state, std::span<const std::uint8_t> payload) {
    const DownloadState& download = state.download;
    const bool silentByFault =
        download.silentAfterPackets >= 0 && download.storedPackets >= download.silentAfterPackets;
    return payload.size() == kDownloadPacketSize && download.ListensFast(state.nowMs) &&
           download.storedPackets < download.expectedPackets && !silentByFault;
}

}  // namespace

void PowerCycle(ModuleState& state) {
    DownloadState& download = state.download;
    download.receiving = false;
    download.fastLine = false;
    download.iapRunning = false;
    if (download.awaitingPowerCycle) {
        download.awaitingPowerCycle = false;
        state.bootLoaderVersion = download.writtenBootVersion;
        state.bootLoader = true;
    }
}

bool PoweredDown(ModuleState& state) {
    DownloadState& download = state.download;
    if (!download.awaitingPowerCycle) return false;
    if (download.powerCycleAfterMs >= 0 &&
        state.nowMs - download.bootWrittenMs >= download.powerCycleAfterMs) {
        PowerCycle(state);
        return false;
    }
    return true;
}

// Either firmware takes it: a running user program hands over to the boot loader, which
// then waits for the packet count. The old user program is gone from here on.
Reply EnterDownload(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return {};
    state.bootLoader = true;
    DownloadState& download = state.download;
    download.receiving = true;
    download.fastLine = false;
    download.expectedPackets = 0;
    download.storedPackets = 0;
    download.received.clear();
    download.lastFrameMs = state.nowMs;
    return MakeFrame(state.address, kEnterDownload, {});
}

// The answer still goes out at the old speed; the packets are expected at kDownloadBaud.
Reply SetPacketCount(ModuleState& state, std::span<const std::uint8_t> payload) {
    DownloadState& download = state.download;
    if (payload.size() != 2 || !download.receiving) return {};
    download.expectedPackets = static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
    download.fastLine = download.expectedPackets > 0;
    download.receiving = download.fastLine;
    download.lastFrameMs = state.nowMs;
    return AnswerWithNumber(state, kPacketCount, download.expectedPackets);
}

// Stores the packet in order and answers with the number stored; after the last one the new
// image runs.
Reply StorePacket(ModuleState& state, std::span<const std::uint8_t> payload) {
    if (!TakesPacket(state, payload)) return {};
    DownloadState& download = state.download;
    download.received.insert(download.received.end(), payload.begin(), payload.end());
    ++download.storedPackets;
    download.lastFrameMs = state.nowMs;
    const Reply answer = AnswerWithNumber(state, kProgramPacket, download.storedPackets);
    if (download.storedPackets == download.expectedPackets) RunDownloadedImage(state);
    return answer;
}

}  // namespace sim
