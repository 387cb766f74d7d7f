// Starting and stopping the high-speed inputs and outputs (0xA0) and setting the outputs'
// values (0xA1).

#include "IoPanelFixture.h"

namespace {

using iotest::Bytes;
using iotest::IoPanelFixture;
using iotest::WithCrc;

constexpr std::uint8_t kHighSpeedStart = 0xA0;
constexpr std::uint8_t kHighSpeedValues = 0xA1;

class HighSpeedTest : public IoPanelFixture {
  protected:
    void SetUp() override { StartPanel(); }
};

// The payload has one byte a box, in the order DI22, DI23, DI21, DI20, Q0.0, Q0.1. Versions 0x1101
// and 0x2511 leave out the third and fourth, so a click on DI21 sends four zeros there. The
// neighbours 0x1100 and 0x2512 use the long form, so the short one does not extend to them.
TEST_F(HighSpeedTest, EachClickSendsEveryBoxInTheFormOfTheFirmwareVersion) {
    const struct {
        std::uint16_t version;
        int box;
        Bytes frame;
        const char* caption;
    } cases[] = {
        // Firmware 0x1101 and 0x2511 have no DI21 and DI20 bytes.
        {0x1101, 1336, WithCrc({0x01, 0xA0, 0x00, 0x00, 0x00, 0x00}), "停止DI21高速输入"},
        {0x2511, 1326, WithCrc({0x01, 0xA0, 0x01, 0x00, 0x00, 0x00}), "停止DI22高速输入"},
        {0x2511, 1329, WithCrc({0x01, 0xA0, 0x00, 0x00, 0x00, 0x01}), "停止Q0.1高速输出"},
        {0x5006, 1336, WithCrc({0x01, 0xA0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}),
         "停止DI21高速输入"},
        {0x2512, 1337, WithCrc({0x01, 0xA0, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00}),
         "停止DI20高速输入"},
        {0x1100, 1335, WithCrc({0x01, 0xA0, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}),
         "停止DI23高速输入"},
        {0x5006, 1328, WithCrc({0x01, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}),
         "停止Q0.0高速输出"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " on " << std::hex << c.version);
        SetVersion(c.version);
        ASSERT_TRUE(window->UserClick(c.box));
        // The caption names what the next click does: once an input or output is started, its box
        // offers to stop it.
        EXPECT_EQ(window->Text(c.box), c.caption);
        SendQueued();
        EXPECT_EQ(LastFrameWith(kHighSpeedStart), c.frame);
        // Every frame carries the state of all boxes, so a box left checked would show up in the
        // next case's frame.
        window->SetCheck(c.box, 0);
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(HighSpeedTest, StoppingRestoresTheCaptionAndTheModuleFollows) {
    ASSERT_TRUE(window->UserClick(1337));
    ASSERT_TRUE(window->UserClick(1328));
    SendQueued();
    EXPECT_TRUE(module.io().highSpeed.di20);
    EXPECT_TRUE(module.io().highSpeed.q00);
    ASSERT_TRUE(window->UserClick(1337));
    EXPECT_EQ(window->Text(1337), "启动DI20高速输入");
    SendQueued();
    // Stopping is no command of its own: the same frame goes out with DI20's byte back at 0 and
    // Q0.0's still at 1, so the output keeps running.
    EXPECT_EQ(LastFrameWith(kHighSpeedStart),
              WithCrc({0x01, 0xA0, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}));
    EXPECT_FALSE(module.io().highSpeed.di20);
    EXPECT_TRUE(module.io().highSpeed.q00);
}

// Both clicks, the start box and the button for the values, report the missing module, hence two
// equal boxes. The caption has changed all the same.
TEST_F(HighSpeedTest, WithoutAModuleTheCaptionChangesButNothingIsSent) {
    window->linkState().currentModule.reset();
    ASSERT_TRUE(window->UserClick(1329));
    ASSERT_TRUE(window->UserClick(1334));
    SendQueued();
    EXPECT_EQ(window->Text(1329), "停止Q0.1高速输出");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"没有设备！", "没有设备！"}));
    EXPECT_TRUE(FramesWith(kHighSpeedStart).empty());
    EXPECT_TRUE(FramesWith(kHighSpeedValues).empty());
}

// Each value takes two bytes, high byte first: 1000 is 0x03E8. Of 70000 the low 16 bits go out,
// 70000 - 65536 = 4464 = 0x1170.
TEST_F(HighSpeedTest, OutputValuesGoAsLastTransferredIntoTheFields) {
    ASSERT_TRUE(window->UserEdit(1332, "1000"));
    ASSERT_TRUE(window->UserEdit(1333, "70000"));
    host.Advance(10);  // a timer tick transfers the controls into the fields
    ASSERT_TRUE(window->UserClick(1334));
    SendQueued();
    EXPECT_EQ(LastFrameWith(kHighSpeedValues), WithCrc({0x01, 0xA1, 0x03, 0xE8, 0x11, 0x70}));
    EXPECT_EQ(module.io().highSpeed.q00Value, 1000);
    EXPECT_EQ(module.io().highSpeed.q01Value, 0x1170);

    // Typed but not yet transferred: the values of the last transfer go out.
    ASSERT_TRUE(window->UserEdit(1332, "5"));
    ASSERT_TRUE(window->UserClick(1334));
    SendQueued();
    // The count shows that the second click did send a frame; without it, the comparison below
    // could be met by the first one.
    EXPECT_EQ(FramesWith(kHighSpeedValues).size(), 2U);
    EXPECT_EQ(LastFrameWith(kHighSpeedValues), WithCrc({0x01, 0xA1, 0x03, 0xE8, 0x11, 0x70}));
}

}  // namespace
