// Switching digital outputs and setting analogue output values: the 0x10 write of the output
// words, built from the image of the last poll.

#include "IoPanelFixture.h"

namespace {

using iotest::Bytes;
using iotest::IoPanelFixture;
using iotest::WithCrc;

// Drives the output controls of the window and compares the 0x10 writes the simulated module
// receives with frames built by OutputWrite. StartWithOutputs gives the module known output words
// and lets one poll carry them into the window, because a write sends all four words and the
// untouched ones come from that image. A click or edit then queues a frame, SendQueued lets it go
// out, and a further poll lets the indicators follow. The remaining tests drop the current module
// and check that nothing is sent.
constexpr std::uint8_t kWriteRegisters = 0x10;

// The output image write for a module at address 1: registers 0x2714 to 0x2717.
Bytes OutputWrite(std::uint16_t outputs0, std::uint16_t outputs1, std::uint16_t aq0,
                  std::uint16_t aq1) {
    // Address 1, function 0x10, first register 0x2714, four registers, then the count of the eight
    // data bytes that follow.
    Bytes frame = {0x01, 0x10, 0x27, 0x14, 0x00, 0x04, 0x08};
    for (std::uint16_t word : {outputs0, outputs1, aq0, aq1}) {
        // Registers go high byte first: 5000 is 0x1388 and is sent as 0x13, 0x88.
        frame.push_back(static_cast<std::uint8_t>(word >> 8));
        frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return WithCrc(frame);
}

class OutputWriteTest : public IoPanelFixture {
  protected:
    // The module reports Q00 and Q18 on, AQ0 at 5000 and AQ1 at 2000.
    void StartWithOutputs() {
        StartPanel();
        // These values are set after the panel has started, so the window learns them from the
        // poll below; without it a write would be built on older words.
        module.io().outputs0 = 0x0001;
        module.io().outputs1 = 0x0004;
        module.io().aq0Value = 5000;
        module.io().aq1Value = 2000;
        NextPoll();
    }
};

TEST_F(OutputWriteTest, AToggleWritesTheLastPolledImageWithThatBitInvertedAndTheLedFollows) {
    StartWithOutputs();
    ASSERT_EQ(Led(1099), 0);
    ASSERT_TRUE(window->UserClick(1043));  // Q05
    SendQueued();
    // Q05 is bit 5 of the first word, so 0x0001 becomes 0x0021 while the other three words are
    // repeated unchanged.
    EXPECT_EQ(LastFrameWith(kWriteRegisters), OutputWrite(0x0021, 0x0004, 5000, 2000));
    NextPoll();
    EXPECT_EQ(Led(1099), 1);

    // The rows build on each other and on the Q05 click: 0x0004 gains bit 0 and becomes 0x0005,
    // then loses bit 2 and becomes 0x0001. Their order therefore matters.
    const struct {
        int button;
        Bytes frame;
        int led;
        int ledState;
    } upper[] = {
        {1054, OutputWrite(0x0021, 0x0005, 5000, 2000), 1110, 1},  // AQ0 as an output
        {1056, OutputWrite(0x0021, 0x0001, 5000, 2000), 1112, 0},  // Q18
    };
    for (const auto& c : upper) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(window->UserClick(c.button));
        SendQueued();
        EXPECT_EQ(LastFrameWith(kWriteRegisters), c.frame);
        NextPoll();
        EXPECT_EQ(Led(c.led), c.ledState);
    }
}

TEST_F(OutputWriteTest, TwoPressesBeforeTheNextPollAnswerSwitchTheOutputBack) {
    StartWithOutputs();
    ASSERT_TRUE(window->UserClick(1043));
    // No time passes between the clicks. The second frame can return to 0x0001 only if the first
    // click already changed the image the second one starts from.
    ASSERT_TRUE(window->UserClick(1043));
    SendQueued();
    const auto frames = FramesWith(kWriteRegisters);
    ASSERT_EQ(frames.size(), 2U);
    EXPECT_EQ(frames[0], OutputWrite(0x0021, 0x0004, 5000, 2000));
    EXPECT_EQ(frames[1], OutputWrite(0x0001, 0x0004, 5000, 2000));
}

TEST_F(OutputWriteTest, WithoutAModuleNothingIsWrittenAndQ19AndQ20HaveNoAction) {
    StartWithOutputs();
    for (int button : {1123, 1124}) {  // shown while AQ0 and AQ1 are switched outputs
        window->Show(button, true);
        ASSERT_TRUE(window->UserClick(button));
    }
    SendQueued();
    EXPECT_TRUE(host.Boxes().empty());
    window->linkState().currentModule.reset();
    ASSERT_TRUE(window->UserClick(1038));
    SendQueued();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有设备！"});
    EXPECT_TRUE(FramesWith(kWriteRegisters).empty());
}

TEST_F(OutputWriteTest, AnalogueValuesAreSentInTheChannelsMode) {
    StartWithOutputs();
    // In current mode the text is multiplied by 250 and rounded: 12.5 gives 3125, and 4.0024 gives
    // 1000.6, sent as 1001. In voltage mode the fraction is cut off, so 7000.9 gives 7000. With
    // both channels switched the number is sent as typed.
    const struct {
        std::uint8_t aqFlags;
        int field;
        const char* text;
        int button;
        Bytes frame;
    } cases[] = {
        {iotest::kAq0CurrentAq1Voltage, 1113, "12.5", 1071, OutputWrite(1, 4, 3125, 2000)},
        {iotest::kAq0CurrentAq1Voltage, 1113, "4.0024", 1071, OutputWrite(1, 4, 1001, 2000)},
        {iotest::kBothVoltage, 1113, "5000", 1071, OutputWrite(1, 4, 5000, 2000)},
        {iotest::kBothVoltage, 1113, "7000.9", 1071, OutputWrite(1, 4, 7000, 2000)},
        {0x00, 1113, "7", 1071, OutputWrite(1, 4, 7, 2000)},
        {iotest::kAq0CurrentAq1Voltage, 1114, "2500", 1072, OutputWrite(1, 4, 5000, 2500)},
        {iotest::kAq0VoltageAq1Current, 1114, "20", 1072, OutputWrite(1, 4, 5000, 5000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetAqFlags(c.aqFlags);
        // Both values are put back for each row, because a frame also carries the channel that was
        // not edited: the sixth row expects AQ0 at 5000 although the fifth sent 7.
        module.io().aq0Value = 5000;
        module.io().aq1Value = 2000;
        NextPoll();
        ASSERT_TRUE(window->UserEdit(c.field, c.text));
        ASSERT_TRUE(window->UserClick(c.button));
        SendQueued();
        EXPECT_EQ(LastFrameWith(kWriteRegisters), c.frame);
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(OutputWriteTest, AnAnalogueValueWithoutAModuleIsRefusedSilentlyDuringWriteAll) {
    StartWithOutputs();
    window->linkState().currentModule.reset();
    // Four clicks leave two boxes, so two of these pending operations suppress the message; none
    // of the four leads to a write.
    for (int pending : {30006, 30005, 0, 30007}) {
        window->linkState().pendingOperation = pending;
        ASSERT_TRUE(window->UserClick(1071));
    }
    window->linkState().pendingOperation = 0;
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"没有设备！", "没有设备！"}));
    EXPECT_TRUE(FramesWith(kWriteRegisters).empty());
}

}  // namespace
