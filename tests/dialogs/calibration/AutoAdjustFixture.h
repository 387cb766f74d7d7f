#pragma once
// The AQ calibration dialog opened from the main window's button 1362, against the simulated
// module on its line and the simulated measuring instrument on loopback UDP, on virtual time.

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dialogs/calibration/AutoAdjustTables.h"
#include "dialogs/calibration/CAutoAdjust.h"
#include "sim/Meter.h"
#include "tests/comm/CommFixture.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace adjusttest {

using apptest::Bytes;
using calibration::BandColour;
using calibration::CAutoAdjust;
using simtest::WithCrc;
using Script = std::function<void(CAutoAdjust&)>;

// Controls of the dialog (template 104).
constexpr int kInformation = 1383;
constexpr int kAutoRadio = 1364;
constexpr int kManualRadio = 1365;
constexpr int kSetCurrent = 1381;
constexpr int kSetVoltage = 1191;
constexpr int kSetSwitched = 1204;
constexpr int kAutoCalibrateMa = 1362;
constexpr int kAutoVerifyMa = 1380;
constexpr int kAutoCalibrateV = 1192;
constexpr int kAutoVerifyV = 1196;
constexpr int kAutoVerifyDq = 1207;
constexpr int kVerify20 = 1369;
constexpr int kVerify0 = 1371;
constexpr int kWriteZeroFullMa = 1368;
constexpr int kMaZero[] = {1372, 1373};
constexpr int kMaFull[] = {1374, 1375};
constexpr int kVZero[] = {1181, 1182};
constexpr int kVFull[] = {1183, 1184};
constexpr int kCurrentResults[] = {1376, 1377, 1148, 1149, 1150, 1151};
constexpr int kVoltageResults[] = {1187, 1188, 1189, 1190};
constexpr int kDqResults[] = {1200, 1201, 1202, 1203};

inline const Bytes kIoPoll = {0x01, 0x03, 0x27, 0x14, 0x00, 0x0C, 0x0F, 0x7F};

class AutoAdjustTest : public apptest::MainWindowFixture {
  protected:
    AutoAdjustTest() {
        meter->ServeOn(host);
        settings.userEdition = false;
        // An uncalibrated unit: both outputs current, the factory points.
        module.parameters().SetAqFlags(0x03);
        module.parameters().SetAq0Zero(1250);
        module.parameters().SetAq0Full(3875);
        module.parameters().SetAq1Zero(1250);
        module.parameters().SetAq1Full(3875);
    }

    void StartWithMeter() {
        StartAndFindModule();
        settings.mip = meter->AddressText();
        settings.vip = meter->AddressText();
        host.Advance(1000);
    }

    // Presses 1362 with `script` run in the open dialog.
    void OpenDialog(Script script) {
        host.answers().ClearLog();
        host.PushModal([script = std::move(script)](kit::Dialog& d) {
            script(dynamic_cast<CAutoAdjust&>(d));
        });
        EXPECT_TRUE(window->UserClick(app::id::kAqCalibration));
    }

    // Answers the jumper question with OK and lets the parameter write and read-back pass.
    void SelectType(CAutoAdjust& d, int button) {
        host.answers().PushBox(kit::kIdOk);
        EXPECT_TRUE(d.UserClick(button));
        host.Advance(1500);
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    std::vector<Bytes> FramesSince(std::size_t from, std::uint8_t function) const {
        std::vector<Bytes> frames;
        const auto all = Received();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].size() > 1 && all[i][1] == function) frames.push_back(all[i]);
        }
        return frames;
    }

    static std::vector<BandColour> Colours(const CAutoAdjust& d, std::span<const int> ids) {
        std::vector<BandColour> colours;
        for (int id : ids) colours.push_back(calibration::ColourOf(id, d.Text(id)));
        return colours;
    }

    commtest::SocketsStarted sockets;  // before the meter's socket
    std::unique_ptr<sim::Meter> meter = sim::Meter::OnFreeLoopback(module);
};

}  // namespace adjusttest
