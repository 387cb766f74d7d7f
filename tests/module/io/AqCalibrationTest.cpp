// The analogue outputs' zero and full-scale points: driving an output to them and writing
// their calibration values (0x02), with the refusals and when they stay silent.

#include "IoPanelFixture.h"

namespace {

using iotest::Bytes;
using iotest::IoPanelFixture;
using iotest::WithCrc;

// Function byte of both kinds of command here: driving an output to a point and writing a
// calibration value.
constexpr std::uint8_t kAqPoint = 0x02;
constexpr int kAq0ModeList = 1115;
constexpr int kAq1ModeList = 1117;
constexpr int kVoltage = 0;
constexpr int kCurrent = 1;
constexpr int kSwitched = 2;

class AqCalibrationTest : public IoPanelFixture {
  protected:
    void SetUp() override { StartPanel(); }
};

// Byte 3 of the frame is the channel and byte 5 the point, 0 or 1. Such a frame carries no value,
// unlike the calibration writes with 0x10 and 0x11.
TEST_F(AqCalibrationTest, ZeroAndFullScaleButtonsDriveTheOutputToThatPoint) {
    const struct {
        int button;
        Bytes frame;
        int channel;
    } cases[] = {
        {1089, WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x00}), 0},
        {1090, WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x01}), 0},
        {1091, WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x00}), 1},
        {1092, WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x01}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(window->UserClick(c.button));
        SendQueued();
        EXPECT_EQ(LastFrameWith(kAqPoint), c.frame);
        // The simulated module must have taken over the point too, so byte 5 is compared with what
        // it recorded for that channel.
        EXPECT_EQ(module.io().aqDrivenPoint[static_cast<std::size_t>(c.channel)], c.frame[5]);
    }
    EXPECT_TRUE(host.Boxes().empty());
}

// In voltage mode the number goes out rounded to a whole: 12.5 gives 13 = 0x000D, 12.45 gives 12.
// In current mode it is first multiplied by 250: 20 gives 5000 = 0x1388, and 4.0024 gives 1000.6,
// rounded to 1001 = 0x03E9. Buttons 1063 and 1068 write item 0x10, 1064 and 1069 item 0x11.
TEST_F(AqCalibrationTest, PointsAreSentInTheChannelsMode) {
    // AQ0's mode is the one selected in its list; AQ1's the one last read or written.
    const struct {
        int aq0List;
        int aq1List;
        std::uint8_t aqFlags;
        int field;
        const char* text;
        int button;
        Bytes frame;
    } cases[] = {
        {kVoltage, kVoltage, iotest::kBothVoltage, 1057, "12.5", 1063,
         WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x0D})},
        {kVoltage, kVoltage, iotest::kBothVoltage, 1057, "12.45", 1063,
         WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x0C})},
        {kCurrent, kVoltage, iotest::kBothVoltage, 1058, "20", 1064,
         WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x13, 0x88})},
        {kSwitched, kSwitched, iotest::kBothVoltage, 1066, "10000.4", 1068,
         WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x27, 0x10})},
        {kSwitched, kVoltage, iotest::kAq0VoltageAq1Current, 1067, "4.0024", 1069,
         WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x03, 0xE9})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        window->Select(kAq0ModeList, c.aq0List);
        // In the last two cases AQ1's list disagrees with the flags set next. The frame follows
        // the flags: with the list on voltage, 4.0024 is still scaled as a current.
        window->Select(kAq1ModeList, c.aq1List);
        SetAqFlags(c.aqFlags);
        ASSERT_TRUE(window->UserEdit(c.field, c.text));
        ASSERT_TRUE(window->UserClick(c.button));
        SendQueued();
        EXPECT_EQ(LastFrameWith(kAqPoint), c.frame);
    }
    EXPECT_TRUE(host.Boxes().empty());
}

// A calibration write needs a module, the set-end box checked and a channel that is not switched.
// During the write-all sequence its refusal shows no box: the cases have 30006 pending for AQ0's
// buttons and 30005 for AQ1's. With 30007 pending, AQ0's refusal is reported again.
TEST_F(AqCalibrationTest, RefusalsAndWhenTheyStaySilent) {
    const char* const kNoDevice = "没有设备！";
    const char* const kNotInThisMode = "该模式下不允许配置AQ！";
    const char* const kSwitchedChannel = "该通道为DQ模式,不允许配置该参数!";
    const struct {
        bool module;
        int setEnd;
        int aq0List;
        // Decides AQ1's case: 0x11 makes AQ1 a switched channel here even though AQ0's list stands
        // on voltage.
        std::uint8_t aqFlags;
        int pending;
        int button;
        const char* box;  // null: no box
    } cases[] = {
        {false, 1, kVoltage, iotest::kBothVoltage, 0, 1063, kNoDevice},
        {false, 1, kVoltage, iotest::kBothVoltage, 30006, 1063, nullptr},
        {true, 0, kVoltage, iotest::kBothVoltage, 0, 1064, kNotInThisMode},
        {true, 0, kVoltage, iotest::kBothVoltage, 30005, 1069, nullptr},
        {true, 1, kSwitched, iotest::kBothVoltage, 0, 1063, kSwitchedChannel},
        {true, 1, kSwitched, iotest::kBothVoltage, 30006, 1064, nullptr},
        {true, 1, kSwitched, iotest::kBothVoltage, 30007, 1064, kSwitchedChannel},
        {true, 1, kVoltage, 0x11, 0, 1068, kSwitchedChannel},
        {true, 1, kVoltage, 0x11, 30005, 1069, nullptr},
        // Driving a point reports its refusals even during the write-all sequence.
        {false, 1, kVoltage, iotest::kBothVoltage, 30006, 1091, kNoDevice},
        {true, 0, kVoltage, iotest::kBothVoltage, 30005, 1089, kNotInThisMode},
    };
    // Kept because the cases without a module clear the selection, and later cases need it back.
    const auto selected = window->linkState().currentModule;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " pending " << c.pending);
        // Each case must see its own box alone, so the boxes of the case before are forgotten
        // first.
        host.answers().ClearLog();
        auto& link = window->linkState();
        link.currentModule = c.module ? selected : std::nullopt;
        window->SetCheck(app::id::kSetEnd, c.setEnd);
        window->Select(kAq0ModeList, c.aq0List);
        SetAqFlags(c.aqFlags);
        // Put in place by hand just before the click, in place of a running write-all sequence,
        // and reset at the end of the pass.
        link.pendingOperation = c.pending;
        ASSERT_TRUE(window->UserClick(c.button));
        SendQueued();
        EXPECT_EQ(BoxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        link.pendingOperation = 0;
    }
    // A silent refusal is still a refusal: over all cases, with or without a box, no 0x02 frame
    // was sent.
    EXPECT_TRUE(FramesWith(kAqPoint).empty());
}

}  // namespace
