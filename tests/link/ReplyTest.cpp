#include <gtest/gtest.h>

#include <vector>

#include "link/Crc.h"
#include "link/Reply.h"
#include "link/Tags.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CheckReply, ShortRepliesNeedTheirCrcLongOnesMustBeTheAwaitedLongAnswer) {
    using devlink::ReplyCheck;
    const Bytes retentionRead = {0x01, 0xA4, 0x00, 0x00};  // CRC bytes do not matter here
    const Bytes saveRequest = {0x01, 0x95, 0x00, 0x00};
    const auto block = [](std::size_t length, std::uint8_t function) {
        Bytes b(length, 0x33);
        b[0] = 0x01;
        b[1] = function;
        return b;
    };
    Bytes wrongCrc300 = block(300, 0x95);
    wrongCrc300[298] = wrongCrc300[299] = 0;
    const Bytes intact = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    const struct {
        const char* name;
        Bytes reply;
        Bytes request;
        ReplyCheck expected;
    } cases[] = {
        {"intact short", intact, saveRequest, ReplyCheck::Intact},
        {"intact short, nothing in flight", intact, {}, ReplyCheck::Intact},
        {"300 bytes, wrong CRC", wrongCrc300, saveRequest, ReplyCheck::CrcError},
        {"empty", {}, saveRequest, ReplyCheck::CrcError},
        {"516-byte retention answer", block(516, 0xA4), retentionRead, ReplyCheck::Intact},
        {"retention answer one byte long", block(517, 0xA4), retentionRead, ReplyCheck::Corrupt},
        {"retention answer one byte short", block(515, 0xA4), retentionRead, ReplyCheck::Corrupt},
        {"retention answer to another request", block(516, 0xA4), saveRequest, ReplyCheck::Corrupt},
        {"retention answer, nothing in flight", block(516, 0xA4), {}, ReplyCheck::Corrupt},
        {"301 bytes on a function with a short answer", block(301, 0x95), saveRequest,
         ReplyCheck::Corrupt},
        {"640 bytes of noise", block(640, 0x7E), saveRequest, ReplyCheck::Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(devlink::CheckReply(c.reply, c.request), c.expected);
    }
}

TEST(BootLoaderAnswer, ExactlyFiveBytesWithFunction11AndFF) {
    EXPECT_TRUE(devlink::IsBootLoaderAnswer(Bytes{0x00, 0x11, 0xFF, 0x12, 0x00}));
    EXPECT_FALSE(devlink::IsBootLoaderAnswer(Bytes{0x00, 0x11, 0xFF, 0x12, 0x00, 0x00}));
    EXPECT_FALSE(devlink::IsBootLoaderAnswer(Bytes{0x00, 0x11, 0xFE, 0x12, 0x00}));
    EXPECT_EQ(devlink::BootVersionText(0x12), "1.2");
    EXPECT_EQ(devlink::BootVersionText(0xAF), "10.15");
}

TEST(HardwareVersionFrame, TextStopsAtZeroOrSixteenCharacters) {
    const Bytes frame = {0x55, 0x00, 0x15, 'H', 'W', '1', '.', '0', 0x00, 'X'};
    EXPECT_TRUE(devlink::IsHardwareVersionFrame(frame));
    EXPECT_EQ(devlink::HardwareVersionText(frame), "HW1.0");
    Bytes longText = {0x55, 0x00, 0x15};
    for (int i = 0; i < 20; ++i) longText.push_back('A');
    EXPECT_EQ(devlink::HardwareVersionText(longText), std::string(16, 'A'));
    EXPECT_FALSE(devlink::IsHardwareVersionFrame(Bytes{0x55, 0x00}));
    EXPECT_EQ(devlink::HardwareVersionText(Bytes{0x55, 0x00, 0x15}), "");
}

TEST(ReplyTimeout, LongerForSlaveWritesRestoreAndRamTestInThatOrder) {
    namespace tag = devlink::tag;
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kSlaveWrite, 0), 10000U);
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kRestoreDefaults, tag::kRamTest), 15000U);
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kIoPoll, tag::kRamTest), 10000U);
    EXPECT_EQ(devlink::ReplyTimeoutMs(tag::kIoPoll, 0), 2000U);
}

}  // namespace
