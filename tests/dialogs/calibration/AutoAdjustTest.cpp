// The AQ calibration dialog, opened from the main window's button 1362, against the simulated
// module on its line and the simulated measuring instrument on loopback UDP, on virtual time.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/calibration/AutoAdjustTables.h"
#include "dialogs/calibration/CAutoAdjust.h"
#include "sim/Meter.h"
#include "tests/comm/CommFixture.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace {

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

const Bytes kIoPoll = {0x01, 0x03, 0x27, 0x14, 0x00, 0x0C, 0x0F, 0x7F};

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

TEST_F(AutoAdjustTest, OpensWithThePollStoppedAndPutsTheMainWindowBackOnClose) {
    StartWithMeter();
    ASSERT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    std::size_t openedAt = 0;
    OpenDialog([&](CAutoAdjust& d) {
        openedAt = Received().size();
        EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kIoPoll));
        EXPECT_TRUE(window->linkState().calibrationMode);
        EXPECT_EQ(d.Text(1384), meter->AddressText());
        EXPECT_EQ(d.Text(1382), meter->AddressText());
        EXPECT_EQ(d.Check(kAutoRadio), 1);
        EXPECT_TRUE(d.IsEnabled(kAutoCalibrateMa));
        EXPECT_FALSE(d.IsEnabled(kVerify20));
        host.Advance(1000);
        EXPECT_TRUE(FramesSince(openedAt, 0x03).empty());  // no I/O poll while open
        d.UserCancel();
    });
    EXPECT_EQ(host.ModalLog(), std::vector<std::string>{"AQ校准"});
    EXPECT_FALSE(window->linkState().calibrationMode);
    EXPECT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    const std::size_t closedAt = Received().size();
    host.Advance(650);
    // Closing sets the outputs to zero, all four words, and the poll runs again.
    EXPECT_EQ(FramesSince(openedAt, 0x10),
              (std::vector<Bytes>{
                  WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0, 0, 0, 0})}));
    const auto frames = Received();
    EXPECT_GE(std::count(frames.begin() + static_cast<long>(closedAt), frames.end(), kIoPoll), 1);
}

TEST_F(AutoAdjustTest, TypeSelectionAsksSwitchesTheMeterAndShowsTheStoredPoints) {
    StartWithMeter();
    OpenDialog([&](CAutoAdjust& d) {
        host.answers().PushBox(kit::kIdCancel);
        EXPECT_TRUE(d.UserClick(kSetVoltage));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"确定跳线帽是电压型？"});
        EXPECT_EQ(d.selectedType(), calibration::OutputType::None);
        EXPECT_EQ(meter->RequestCount(), 0U);

        SelectType(d, kSetCurrent);
        EXPECT_EQ(BoxTexts().back(), "确定跳线帽是电流型？");
        EXPECT_EQ(meter->mode(), sim::MeterMode::Current);
        EXPECT_EQ(window->Selection(app::id::kAq0Mode), 1);
        EXPECT_EQ(window->Selection(app::id::kAq1Mode), 1);
        // The read-back parameter block: current flags and the factory points in mA.
        EXPECT_EQ(d.SelectedText(1385), "电流型");
        EXPECT_EQ(d.SelectedText(1363), "电流型");
        EXPECT_EQ(d.Text(kMaZero[0]), "5.000");
        EXPECT_EQ(d.Text(kMaFull[1]), "15.500");

        // A mismatching type and a mismatching sequence are refused.
        EXPECT_TRUE(d.UserClick(kAutoVerifyV));
        EXPECT_EQ(BoxTexts().back(), "类型不匹配或自动运行未结束！");
        EXPECT_EQ(d.autoVerifyStep(), 0);

        // A manual action for another type is refused and drives nothing.
        EXPECT_TRUE(d.UserClick(kManualRadio));
        const std::size_t from = Received().size();
        EXPECT_TRUE(d.UserClick(1205));  // 高验证 (DQ)
        EXPECT_EQ(BoxTexts().back(), "设置的类型不匹配！");
        EXPECT_EQ(d.Text(1205), "高验证");
        host.Advance(500);
        EXPECT_TRUE(FramesSince(from, 0x10).empty());
        d.UserCancel();
    });
}

TEST_F(AutoAdjustTest, ManualVerifyReadsEveryTickUntilPressedAgain) {
    StartWithMeter();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kManualRadio));
        EXPECT_FALSE(d.IsEnabled(kAutoCalibrateMa));
        const std::size_t before = meter->RequestCount();
        const std::size_t framesBefore = Received().size();
        EXPECT_TRUE(d.UserClick(kVerify20));
        EXPECT_EQ(d.Text(kVerify20), "停止");
        EXPECT_EQ(d.Text(1386), "20MA");
        host.Advance(1000);
        EXPECT_GE(meter->RequestCount() - before, 3U);
        // The uncalibrated unit: 20.3 and 19.78 mA.
        EXPECT_EQ(d.Text(1376), "20.300");
        EXPECT_EQ(d.Text(1377), "19.780");
        EXPECT_EQ(FramesSince(framesBefore, 0x10).size(), 1U);

        // "验证0" while "验证20" runs starts it; pressed again it stops without an output write.
        EXPECT_TRUE(d.UserClick(kVerify0));
        EXPECT_EQ(d.Text(kVerify20), "验证20");
        host.Advance(500);
        const std::size_t writes = FramesSince(framesBefore, 0x10).size();
        EXPECT_TRUE(d.UserClick(kVerify0));
        EXPECT_EQ(d.Text(kVerify0), "验证0");
        const std::size_t reads = meter->RequestCount();
        host.Advance(1000);
        EXPECT_EQ(FramesSince(framesBefore, 0x10).size(), writes);
        EXPECT_EQ(meter->RequestCount(), reads);
        d.UserCancel();
    });
}

TEST_F(AutoAdjustTest, WriteZeroFullStopsAtTheFirstMissingOrOutOfRangeValue) {
    StartWithMeter();
    struct Case {
        std::vector<std::string> texts;  // 1372, 1374, 1373, 1375
        std::vector<Bytes> writes;
        bool outputsZeroed;
    };
    const std::vector<Case> cases = {
        {{"0", "20", "5.112", "15.744"},
         {WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00}),
          WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x13, 0x88}),
          WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x04, 0xFE}),
          WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x0F, 0x60})},
         true},
        {{"5", "15", "5", ""},
         {WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x04, 0xE2}),
          WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x0E, 0xA6}),
          WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x04, 0xE2})},
         false},
        {{"5", "20.01", "5", "15"},
         {WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x04, 0xE2})},
         false},
        {{"-0.01", "15", "5", "15"}, {}, false},
    };
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kManualRadio));
        for (const Case& c : cases) {
            const int edits[] = {kMaZero[0], kMaFull[0], kMaZero[1], kMaFull[1]};
            for (std::size_t i = 0; i < 4; ++i) d.UserEdit(edits[i], c.texts[i]);
            const std::size_t from = Received().size();
            EXPECT_TRUE(d.UserClick(kWriteZeroFullMa));
            host.Advance(1000);
            EXPECT_EQ(FramesSince(from, 0x02), c.writes) << c.texts[1];
            EXPECT_EQ(FramesSince(from, 0x10).size(), c.outputsZeroed ? 1U : 0U) << c.texts[1];
        }
        d.UserCancel();
    });
}

// The closed loop: the uncalibrated unit verifies red, the automatic calibration writes what
// the instrument measured at the driven points, and the unit then verifies green.
TEST_F(AutoAdjustTest, CurrentCalibrationCorrectsTheUnitAndVerificationEndsGreen) {
    StartWithMeter();
    std::vector<std::string> information;
    app::AqVerificationResults::Pair shown20mA;
    OpenDialog([&](CAutoAdjust& d) {
        d.SetWatcher([&](const kit::Control& c) {
            if (c.id == kInformation) information.push_back(c.text);
        });
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        host.Advance(25 * 300 + 500);
        // The last reading comes in after the end text and says the sequence is over.
        EXPECT_NE(std::find(information.begin(), information.end(), "自动验证电流结束"),
                  information.end());
        EXPECT_EQ(d.Text(kInformation), "自动验证校准电流结束");
        EXPECT_EQ(d.autoVerifyStep(), 0);
        EXPECT_EQ(Colours(d, kCurrentResults)[0], BandColour::Red);  // 20.300

        const std::size_t from = Received().size();
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        EXPECT_TRUE(d.UserClick(kManualRadio));
        EXPECT_EQ(BoxTexts().back(), "自动运行还未结束！");
        EXPECT_EQ(d.Check(kAutoRadio), 1);
        host.Advance(17 * 400 + 500);
        EXPECT_EQ(d.Text(kInformation), "自动校准结束");
        EXPECT_EQ(d.autoCalibStep(), 0);
        // The four points written are the readings shown, in counts of 1/250 mA.
        const std::vector<Bytes> writes = FramesSince(from, 0x02);
        ASSERT_EQ(writes.size(), 8U);  // two point pairs, four values
        const int edits[] = {kMaZero[0], kMaFull[0], kMaZero[1], kMaFull[1]};
        const std::uint16_t points[] = {
            module.parameters().aq0Zero(), module.parameters().aq0Full(),
            module.parameters().aq1Zero(), module.parameters().aq1Full()};
        for (std::size_t i = 0; i < 4; ++i) {
            const Bytes& w = writes[4 + i];
            const auto value = static_cast<std::uint16_t>(w[6] << 8 | w[7]);
            EXPECT_EQ(value, std::lround(std::stod(d.Text(edits[i])) * 250)) << i;
            EXPECT_EQ(points[i], value) << i;
        }

        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        host.Advance(25 * 300 + 500);
        EXPECT_EQ(d.autoVerifyStep(), 0);
        EXPECT_EQ(Colours(d, kCurrentResults), std::vector<BandColour>(6, BandColour::Green));
        shown20mA = {d.Text(1376), d.Text(1377)};
        d.UserCancel();
    });
    // The results outlive the dialog.
    EXPECT_EQ(order.aqResults.verify20mA, shown20mA);
}

TEST_F(AutoAdjustTest, VoltageCalibrationCorrectsTheUnitAndVerificationEndsGreen) {
    StartWithMeter();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetVoltage);
        EXPECT_EQ(module.parameters().aqFlags(), 0x33);
        EXPECT_EQ(meter->mode(), sim::MeterMode::Voltage);
        // The read-back points, in V.
        EXPECT_EQ(std::lround(std::stod(d.Text(kVZero[0])) * 1000), module.parameters().aq0Zero());
        EXPECT_EQ(std::lround(std::stod(d.Text(kVFull[1])) * 1000), module.parameters().aq1Full());
        EXPECT_TRUE(d.UserClick(kAutoVerifyV));
        host.Advance(25 * 300 + 500);
        EXPECT_NE(Colours(d, kVoltageResults), std::vector<BandColour>(4, BandColour::Green));

        EXPECT_TRUE(d.UserClick(kAutoCalibrateV));
        host.Advance(17 * 400 + 500);
        EXPECT_EQ(d.Text(kInformation), "自动校准结束");
        const int edits[] = {kVZero[0], kVFull[0], kVZero[1], kVFull[1]};
        const std::uint16_t points[] = {
            module.parameters().aq0Zero(), module.parameters().aq0Full(),
            module.parameters().aq1Zero(), module.parameters().aq1Full()};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(points[i], std::lround(std::stod(d.Text(edits[i])) * 1000)) << i;
        }

        EXPECT_TRUE(d.UserClick(kAutoVerifyV));
        host.Advance(25 * 300 + 500);
        EXPECT_EQ(Colours(d, kVoltageResults), std::vector<BandColour>(4, BandColour::Green));
        d.UserCancel();
    });
}

TEST_F(AutoAdjustTest, SwitchedOutputsVerifyTheirLevelsAndAreLeftOff) {
    StartWithMeter();
    std::size_t from = 0;
    app::AqVerificationResults::Pair shownHigh;
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetSwitched);
        EXPECT_EQ(module.parameters().aqFlags(), 0x00);
        EXPECT_EQ(d.SelectedText(1385), "开关型");
        from = Received().size();
        EXPECT_TRUE(d.UserClick(kAutoVerifyDq));
        host.Advance(19 * 300 + 500);
        EXPECT_EQ(d.autoVerifyStep(), 0);
        EXPECT_EQ(Colours(d, kDqResults), std::vector<BandColour>(4, BandColour::Green));
        // High: both switched outputs on (word 1 = 3) with the AQ words 0; low: all off.
        EXPECT_EQ(
            FramesSince(from, 0x10),
            (std::vector<Bytes>{
                WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 0, 0, 3, 0, 0, 0, 0}),
                WithCrc({0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0, 0, 0, 0})}));
        shownHigh = {d.Text(1200), d.Text(1201)};
        d.UserCancel();
    });
    EXPECT_EQ(order.aqResults.dqHigh, shownHigh);
}

TEST_F(AutoAdjustTest, InstrumentSilenceStopsTheSequenceAndSaysSo) {
    StartWithMeter();
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        meter->faults().silent = true;
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        host.Advance(3000);
        EXPECT_EQ(d.Text(kInformation), "通讯超时了!");
        EXPECT_EQ(d.autoCalibStep(), 0);
        for (int timer = 1; timer <= 5; ++timer) EXPECT_FALSE(host.IsTimerRunning(d, timer));
        // The type has to be chosen again.
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        EXPECT_EQ(BoxTexts().back(), "类型不匹配或自动运行未结束！");
        d.UserCancel();
    });
}

TEST(AutoAdjustColours, BandsAreInclusiveAndEmptyIsWhite) {
    using calibration::ColourOf;
    EXPECT_EQ(ColourOf(1376, "20.1"), BandColour::Green);
    EXPECT_EQ(ColourOf(1376, "20.100"), BandColour::Green);
    EXPECT_EQ(ColourOf(1376, "20.11"), BandColour::Red);
    EXPECT_EQ(ColourOf(1376, ""), BandColour::White);
    EXPECT_EQ(ColourOf(1202, "-3.5"), BandColour::Green);
    EXPECT_EQ(ColourOf(1202, "-0.5"), BandColour::Red);
    EXPECT_EQ(ColourOf(1383, "5"), BandColour::White);  // no band
}

}  // namespace
