#pragma once
// The main window of the factory edition (its analogue-output controls enabled) with the I/O
// panel, wired to a simulated RAZ6100 at address 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"
#include "widgets/DynamicLed.h"

namespace iotest {

using apptest::Bytes;
using simtest::WithCrc;

// aqFlags: bits 0 and 1 analogue, bits 4 and 5 voltage (AQ0, AQ1).
constexpr std::uint8_t kBothVoltage = 0x33;
constexpr std::uint8_t kAq0CurrentAq1Voltage = 0x23;
constexpr std::uint8_t kAq0VoltageAq1Current = 0x13;

class IoPanelFixture : public apptest::MainWindowFixture {
  protected:
    // Finds the module, which reports `version` and the analogue modes `aqFlags`, and lets
    // the reads after its selection finish. The window's copies are set as well, so that the
    // panel sees them whether or not the parameter block's reader is built in.
    void StartPanel(std::uint16_t version = 0x5006, std::uint8_t aqFlags = kBothVoltage) {
        settings.userEdition = false;
        module.SetDeviceVersion(version);
        module.parameters().SetAqFlags(aqFlags);
        StartAndFindModule();
        host.Advance(300);
        SetVersion(version);
        SetAqFlags(aqFlags);
        host.answers().ClearLog();
    }

    void SetVersion(std::uint16_t version) {
        module.SetDeviceVersion(version);
        window->linkState().moduleState.deviceVersion = version;
    }

    void SetAqFlags(std::uint8_t aqFlags) {
        module.parameters().SetAqFlags(aqFlags);
        window->linkState().moduleState.aqFlags = aqFlags;
    }

    // Long enough for one poll tick (every 300 ms) and its answer, wherever the tick falls.
    void NextPoll() { host.Advance(320); }
    // Long enough for a queued request to go out and be answered.
    void SendQueued() { host.Advance(30); }

    std::vector<Bytes> FramesWith(std::uint8_t function) const {
        std::vector<Bytes> frames;
        for (const Bytes& f : module.ReceivedFrames()) {
            if (f.size() > 1 && f[1] == function) frames.push_back(f);
        }
        return frames;
    }

    Bytes LastFrameWith(std::uint8_t function) const {
        const auto frames = FramesWith(function);
        return frames.empty() ? Bytes{} : frames.back();
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    int Led(int id) const {
        const auto* led = window->CustomAs<widgets::CDynamicLED>(id);
        return led == nullptr ? -1 : led->State();
    }
};

}  // namespace iotest
