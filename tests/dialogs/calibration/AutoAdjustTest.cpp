// The AQ calibration dialog, opened from the main window's button 1362, against the simulated
// module on its line and the simulated measuring instrument on loopback UDP, on virtual time.

#include <cmath>
#include <string>
#include <vector>

#include "tests/dialogs/calibration/AutoAdjustFixture.h"

namespace {

using namespace adjusttest;  // NOLINT(google-build-using-namespace): the fixture's names

// The script runs while the dialog is open, so its checks see the stopped state; the checks after
// OpenDialog see the state the close left behind.
TEST_F(AutoAdjustTest, OpensWithThePollStoppedAndPutsTheMainWindowBackOnClose) {
    StartWithMeter();
    // The poll must be running beforehand, or finding it stopped inside the dialog would prove
    // nothing.
    ASSERT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    std::size_t openedAt = 0;
    OpenDialog([&](CAutoAdjust& d) {
        // Taken on opening, so the same index serves two checks: no poll while open, and exactly
        // one output write from opening to after the close.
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
    // Marks the frames received up to the close, so that only polls sent afterwards count in the
    // last check.
    const std::size_t closedAt = Received().size();
    // 650 ms of virtual time lets both the zero write and at least one restarted poll reach the
    // module. The list below is compared as a whole, so a second output write would fail it too.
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
        // The answer is queued before the click because the question is asked and answered within
        // it.
        host.answers().PushBox(kit::kIdCancel);
        EXPECT_TRUE(d.UserClick(kSetVoltage));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"确定跳线帽是电压型？"});
        // Cancel leaves no type selected, and the instrument has not been asked anything yet.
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
        // Current points are stored in counts of 1/250 mA: the fixture's 1250 / 250 shows as 5.000
        // and 3875 / 250 as 15.500.
        EXPECT_EQ(d.Text(kMaZero[0]), "5.000");
        EXPECT_EQ(d.Text(kMaFull[1]), "15.500");

        // A mismatching type and a mismatching sequence are refused.
        EXPECT_TRUE(d.UserClick(kAutoVerifyV));
        EXPECT_EQ(BoxTexts().back(), "类型不匹配或自动运行未结束！");
        EXPECT_EQ(d.autoVerifyStep(), 0);

        // A manual action for another type is refused and drives nothing.
        EXPECT_TRUE(d.UserClick(kManualRadio));
        // Taken after the type selection, so that only frames caused by the refused button can
        // appear in the check.
        const std::size_t from = Received().size();
        EXPECT_TRUE(d.UserClick(1205));  // 高验证 (DQ)
        EXPECT_EQ(BoxTexts().back(), "设置的类型不匹配！");
        // The caption stays as it was; a manual verification that had started would show "停止"
        // instead.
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
        // Selecting the type also talks to the instrument, so the readings are counted as a
        // difference from here.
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
        // At least three readings but a single output write: the output is driven once, and only
        // the reading repeats.
        EXPECT_EQ(FramesSince(framesBefore, 0x10).size(), 1U);

        // "验证0" while "验证20" runs starts it; pressed again it stops without an output write.
        EXPECT_TRUE(d.UserClick(kVerify0));
        EXPECT_EQ(d.Text(kVerify20), "验证20");
        host.Advance(500);
        // Counted after 500 ms, when the write that drives the 0 point has gone out, so an equal
        // count later shows that stopping adds none.
        const std::size_t writes = FramesSince(framesBefore, 0x10).size();
        EXPECT_TRUE(d.UserClick(kVerify0));
        EXPECT_EQ(d.Text(kVerify0), "验证0");
        // Taken right after the stop; a count unchanged after another second shows that the
        // repeated reading has ended.
        const std::size_t reads = meter->RequestCount();
        host.Advance(1000);
        EXPECT_EQ(FramesSince(framesBefore, 0x10).size(), writes);
        EXPECT_EQ(meter->RequestCount(), reads);
        d.UserCancel();
    });
}

// The closed loop: the uncalibrated unit verifies red, the automatic calibration writes what
// the instrument measured at the driven points, and the unit then verifies green.
TEST_F(AutoAdjustTest, CurrentCalibrationCorrectsTheUnitAndVerificationEndsGreen) {
    StartWithMeter();
    // Declared outside the script because the comparison comes after the dialog has closed.
    app::AqVerificationResults::Pair shown20mA;
    OpenDialog([&](CAutoAdjust& d) {
        SelectType(d, kSetCurrent);
        EXPECT_TRUE(d.UserClick(kAutoVerifyMa));
        // 25 * 300 + 500 is 8000 ms of virtual time, enough for the whole verification to end and
        // its step to return to 0.
        host.Advance(25 * 300 + 500);
        // The end waits for the last reading, then gives the verdict.
        EXPECT_TRUE(d.Text(kInformation).starts_with("自动验证电流结束："));
        EXPECT_EQ(d.autoVerifyStep(), 0);
        // Index 0 is edit 1376. Its green band ends at 20.1 inclusive, so 20.300 is red.
        EXPECT_EQ(Colours(d, kCurrentResults)[0], BandColour::Red);  // 20.300

        const std::size_t from = Received().size();
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        // Changing to manual during a run is refused with a box, and the automatic radio stays
        // checked.
        EXPECT_TRUE(d.UserClick(kManualRadio));
        EXPECT_EQ(BoxTexts().back(), "自动运行还未结束！");
        EXPECT_EQ(d.Check(kAutoRadio), 1);
        host.Advance(17 * 400 + 500);
        EXPECT_EQ(d.Text(kInformation), "自动校准结束");
        EXPECT_EQ(d.autoCalibStep(), 0);
        // The four points written are the readings shown, in counts of 1/250 mA.
        const std::vector<Bytes> writes = FramesSince(from, 0x02);
        // An assertion rather than an expectation, because the loop below indexes frames 4 to 7.
        // On failure it leaves only this script, not the whole test.
        ASSERT_EQ(writes.size(), 8U);  // two point pairs, four values
        // The edits, the module's points and the last four frames must share one order: AQ0 zero,
        // AQ0 full, AQ1 zero, AQ1 full.
        const int edits[] = {kMaZero[0], kMaFull[0], kMaZero[1], kMaFull[1]};
        const std::uint16_t points[] = {
            module.parameters().aq0Zero(), module.parameters().aq0Full(),
            module.parameters().aq1Zero(), module.parameters().aq1Full()};
        for (std::size_t i = 0; i < 4; ++i) {
            const Bytes& w = writes[4 + i];
            // Bytes 6 and 7 hold the value, high byte first: 0x03 and 0xE8 give 1000, which is
            // 4.000 mA.
            const auto value = static_cast<std::uint16_t>(w[6] << 8 | w[7]);
            // Rounding is needed because the product of a decimal text may fall just beside a
            // whole count; 5.112 * 250 must give 1278.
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
        // The flags tell the types apart: 0x33 here, 0x03 for the fixture's current outputs and
        // 0x00 for switched ones.
        EXPECT_EQ(module.parameters().aqFlags(), 0x33);
        EXPECT_EQ(meter->mode(), sim::MeterMode::Voltage);
        // The read-back points, in V.
        EXPECT_EQ(std::lround(std::stod(d.Text(kVZero[0])) * 1000), module.parameters().aq0Zero());
        EXPECT_EQ(std::lround(std::stod(d.Text(kVFull[1])) * 1000), module.parameters().aq1Full());
        EXPECT_TRUE(d.UserClick(kAutoVerifyV));
        host.Advance(25 * 300 + 500);
        // The whole list is compared, so one reading that is not green is enough.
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
        // The frames are counted from after the type selection and compared before UserCancel,
        // since closing writes the outputs once more.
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
        // Silenced only after the type selection, which needs the instrument to answer its mode
        // switch.
        meter->faults().silent = true;
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        // 3000 ms is less than the 7300 ms the other tests allow a full calibration, and the text
        // shown must be the time-out message.
        host.Advance(3000);
        EXPECT_EQ(d.Text(kInformation), "通讯超时了!");
        EXPECT_EQ(d.autoCalibStep(), 0);
        for (int timer = 1; timer <= 5; ++timer) EXPECT_FALSE(host.IsTimerRunning(d, timer));
        // The type has to be chosen again.
        EXPECT_TRUE(d.UserClick(kAutoCalibrateMa));
        // The same box also covers a run still in progress; the step of 0 checked above rules that
        // out.
        EXPECT_EQ(BoxTexts().back(), "类型不匹配或自动运行未结束！");
        d.UserCancel();
    });
}

TEST(AutoAdjustColours, BandsAreInclusiveAndEmptyIsWhite) {
    using calibration::ColourOf;
    EXPECT_EQ(ColourOf(1376, "20.1"), BandColour::Green);
    // Trailing zeros make no difference: the reading is compared as a number, not as text.
    EXPECT_EQ(ColourOf(1376, "20.100"), BandColour::Green);
    EXPECT_EQ(ColourOf(1376, "20.11"), BandColour::Red);
    EXPECT_EQ(ColourOf(1376, ""), BandColour::White);
    // The sign counts: the low-level band lies below zero, and -0.5 is too close to zero to pass.
    EXPECT_EQ(ColourOf(1202, "-3.5"), BandColour::Green);
    EXPECT_EQ(ColourOf(1202, "-0.5"), BandColour::Red);
    EXPECT_EQ(ColourOf(1383, "5"), BandColour::White);  // no band
}

}  // namespace
