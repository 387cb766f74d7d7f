// The module's ZigBee radio: its configuration record (0x98 read, 0x99 write) and its radio
// test (0x97).

#include <gtest/gtest.h>

#include "ReferenceCrc.h"
#include "sim/Module.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

Bytes SampleRecord() {
    Bytes record(34);
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i + 1);
    return record;
}

Bytes Frame(std::uint8_t function, const Bytes& payload) {
    Bytes frame{0x01, function};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return WithCrc(frame);
}

TEST(ZigbeeCommandsTest, KeepsTheRecordWrittenAndReadsItBack) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // Never written: zeros.
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x98})), Frame(0x98, Bytes(34, 0)));

    EXPECT_EQ(module.Handle(Frame(0x99, SampleRecord())), WithCrc({0x01, 0x99}));
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x98})), Frame(0x98, SampleRecord()));

    // A record of another length, or a read with a payload, gets no answer and changes nothing.
    EXPECT_TRUE(module.Handle(Frame(0x99, Bytes(33, 0xEE))).empty());
    EXPECT_TRUE(module.Handle(Frame(0x99, Bytes(35, 0xEE))).empty());
    EXPECT_TRUE(module.Handle(WithCrc({0x01, 0x98, 0x00})).empty());
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x98})), Frame(0x98, SampleRecord()));

    // Another module's address: not taken.
    EXPECT_TRUE(module.Handle(WithCrc({0x02, 0x98})).empty());
}

TEST(ZigbeeCommandsTest, RestoringTheZigbeeGroupBlanksTheRecord) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.Handle(Frame(0x99, SampleRecord()));
    // Long restore form with the agreed guard, every group but ZigBee (bit 6).
    ASSERT_FALSE(module.Handle(WithCrc({0x01, 0x96, 0xA5, 0x5A, 0xBF})).empty());
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x98})), Frame(0x98, SampleRecord()));
    ASSERT_FALSE(module.Handle(WithCrc({0x01, 0x96, 0xA5, 0x5A, 0x40})).empty());
    EXPECT_EQ(module.Handle(WithCrc({0x01, 0x98})), Frame(0x98, Bytes(34, 0)));
}

TEST(ZigbeeCommandsTest, TheRadioTestAnswersItsResultAfterItsDuration) {
    sim::Module module(sim::Model::RAZ6100, 1);
    const struct {
        std::uint16_t result;
        unsigned durationMs;
        Bytes answer;  // without CRC
    } cases[] = {
        {0, 1000, {0x01, 0x97, 0x00, 0x00}},
        {2, 300, {0x01, 0x97, 0x02, 0x00}},
        {0x0103, 0, {0x01, 0x97, 0x03, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        module.zigbeeTest().result = c.result;
        module.zigbeeTest().durationMs = c.durationMs;
        EXPECT_EQ(module.Handle(WithCrc({0x01, 0x97})), WithCrc(c.answer));
        EXPECT_EQ(module.ReplyDelayMs(), module.faults().replyDelayMs + c.durationMs);
    }
    EXPECT_TRUE(module.Handle(WithCrc({0x01, 0x97, 0x00})).empty());
}

}  // namespace
