#include <gtest/gtest.h>

#include <vector>

#include "link/Crc.h"
#include "link/Reply.h"
#include "link/Tags.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ReplyCrcAccepted, ChecksOnlyRepliesUpTo300Bytes) {
    Bytes reply300(300, 0x33);
    Bytes reply301(301, 0x33);
    // Deliberately wrong CRCs at the end of both.
    reply300[298] = reply300[299] = 0;
    reply301[299] = reply301[300] = 0;
    EXPECT_FALSE(devlink::ReplyCrcAccepted(reply300));
    EXPECT_TRUE(devlink::ReplyCrcAccepted(reply301));

    Bytes intact = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    EXPECT_TRUE(devlink::ReplyCrcAccepted(intact));
    EXPECT_FALSE(devlink::ReplyCrcAccepted({}));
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
