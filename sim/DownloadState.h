#pragma once
// The boot loader's program download: entered with 0x84, sized with 0x85 (the packet count,
// after which the boot loader listens at 115200 baud), filled with 512-byte 0x86 packets. Once
// the last packet is stored the module runs the new image and listens at its own speed again.
//
// A downloaded image tells the simulated module what it is by ASCII markers anywhere in it:
//   kProgramVersionMarker + four decimal digits ("RAZSIM-VERSION:V5007"): the device version
//     the program reports (register 0x048C holds the digits as nibbles, 0x5007, which the tool
//     shows as V5007);
//   kIapMarker ("RAZSIM-IAP"): the image is the in-application programming program; the
//     module runs it after the download, still answering as its boot loader, and it is the
//     only program that can write a new boot loader;
//   kBootVersionMarker + digit '.' digit ("RAZSIM-BOOT:2.1"): the image is a boot loader of
//     that version (0x21). Written by the in-application programming program, it starts only
//     when the module is switched off and on again: until then the module answers nothing,
//     then it runs the new boot loader with no user program. A boot loader cannot overwrite
//     itself: without the in-application programming program the image changes nothing.
// An image without markers is a user program that keeps the device version it had.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sim {

constexpr std::string_view kProgramVersionMarker = "RAZSIM-VERSION:V";
constexpr std::string_view kBootVersionMarker = "RAZSIM-BOOT:";
constexpr std::string_view kIapMarker = "RAZSIM-IAP";

constexpr int kDownloadBaud = 115200;
constexpr std::size_t kDownloadPacketSize = 512;
// A download that hears nothing for this long is given up and the line goes back to the
// module's own speed, so that a new download can begin.
constexpr std::int64_t kDownloadAbandonMs = 3000;

struct DownloadState {
    bool receiving = false;  // between 0x84 and the last packet
    bool fastLine = false;   // the count was taken: packets come at kDownloadBaud
    std::uint16_t expectedPackets = 0;
    std::uint16_t storedPackets = 0;
    std::int64_t lastFrameMs = 0;        // time source when the last download frame came
    std::vector<std::uint8_t> received;  // the packets of this download, in order
    std::vector<std::uint8_t> program;   // the image of the last complete download
    // Fault: stores this many packets of a download, then answers none; -1: no limit.
    int silentAfterPackets = -1;

    bool iapRunning = false;  // the in-application programming program runs
    // A new boot loader has been written and waits for the power to be switched off and on.
    bool awaitingPowerCycle = false;
    std::uint8_t writtenBootVersion = 0;
    std::int64_t bootWrittenMs = 0;  // time source when it was written
    // How long after a boot loader is written the technician switches the module off and on
    // again; negative: only Module::PowerCycle does. The tool asks for it in a box and goes on
    // once the box is answered, so by default it has happened by the next request.
    std::int64_t powerCycleAfterMs = 0;

    // True while packets are expected at kDownloadBaud and the download has not been given up.
    bool ListensFast(std::int64_t nowMs) const {
        return receiving && fastLine && nowMs - lastFrameMs <= kDownloadAbandonMs;
    }
};

}  // namespace sim
