// The serial device service and the pseudo-terminal it is tested on: the order in which a
// wait reports pending requests, the purge before a write, and hang-ups.

#include "platform/SerialDevice.h"

#include <gtest/gtest.h>

#include "PortFixture.h"
#include "platform/PseudoTerminal.h"

namespace transporttest {
namespace {

class SerialDeviceTest : public testing::Test {
  protected:
    static constexpr int kPort = 9;

    void SetUp() override {
        MapPort(kPort, line.SlavePath());
        ASSERT_TRUE(device.Open(kPort)) << device.OpenError();
        ASSERT_FALSE(
            device.Configure(platform::SerialReadTiming::Normal, platform::kSerialEventRxChar, {}));
    }
    void TearDown() override { unsetenv(platform::kPortMapVariable); }

    // Bytes written into the far end reach the device's input queue a moment later.
    bool Arrived(std::size_t count) {
        return WaitUntil([&] { return device.QueuedBytes().count == count; });
    }

    platform::PseudoTerminal line;
    platform::SerialDevice device;
};

TEST_F(SerialDeviceTest, StopGoesBeforeDataAndAWrite) {
    ASSERT_TRUE(line.Write(ToBytes("data")));
    ASSERT_TRUE(Arrived(4));
    device.RequestWrite();
    device.RequestStop();
    EXPECT_EQ(device.Wait().wake, platform::SerialWake::Stop);
    EXPECT_EQ(device.Wait().wake, platform::SerialWake::Stop) << "a stop request stays";
}

// Input that came before a write cannot answer it: the write, whose purge discards that
// input, goes first.
TEST_F(SerialDeviceTest, AWriteGoesBeforeDataWaiting) {
    ASSERT_TRUE(line.Write(ToBytes("data")));
    ASSERT_TRUE(Arrived(4));
    EXPECT_FALSE(device.WriteRequested());
    device.RequestWrite();
    EXPECT_TRUE(device.WriteRequested());
    EXPECT_EQ(device.Wait().wake, platform::SerialWake::WriteRequest);

    device.ResetWrite();
    EXPECT_FALSE(device.WriteRequested());
    EXPECT_EQ(device.Wait().wake, platform::SerialWake::CommEvent);
    Bytes block(16);
    EXPECT_EQ(device.Read(block).count, 4U);
    device.RequestStop();
    EXPECT_EQ(device.Wait().wake, platform::SerialWake::Stop);
}

TEST_F(SerialDeviceTest, PurgeDiscardsInputThatCameBeforeAWrite) {
    ASSERT_TRUE(line.Write(ToBytes("stale")));
    ASSERT_TRUE(Arrived(5));

    device.Purge();
    EXPECT_EQ(device.QueuedBytes().count, 0U);
    const Bytes request{0x00, 0x87, 0x41, 0xD2};
    EXPECT_FALSE(device.Write(request));
    Bytes sent(request.size());
    ASSERT_EQ(line.Wait(kLimitMs), platform::PtyWait::Readable);
    sent.resize(line.Read(sent));
    EXPECT_EQ(sent, request);

    ASSERT_TRUE(line.Write(ToBytes("answer")));
    ASSERT_TRUE(Arrived(6));
    Bytes block(640);
    block.resize(device.Read(block).count);
    EXPECT_EQ(block, ToBytes("answer"));
}

TEST_F(SerialDeviceTest, HungUpLineFailsEveryWaitAsGone) {
    line.Close();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const platform::SerialWait wait = device.Wait();
        ASSERT_EQ(wait.wake, platform::SerialWake::Failed);
        ASSERT_TRUE(wait.failure.has_value());
        EXPECT_TRUE(wait.failure->deviceGone);
    }
}

TEST(PseudoTerminalTest, HangUpIsReportedOnlyAfterTheSlaveSideWasUsed) {
    platform::PseudoTerminal line;
    EXPECT_EQ(line.Wait(0), platform::PtyWait::TimedOut);

    MapPort(9, line.SlavePath());
    {
        platform::SerialDevice device;
        ASSERT_TRUE(device.Open(9));
        EXPECT_EQ(line.Wait(0), platform::PtyWait::TimedOut);
    }
    EXPECT_EQ(line.Wait(kLimitMs), platform::PtyWait::HungUp);
    unsetenv(platform::kPortMapVariable);
}

TEST(PseudoTerminalTest, LineReportsTheSettingsTheSlaveSideChose) {
    platform::PseudoTerminal line;
    MapPort(9, line.SlavePath());
    platform::SerialDevice device;
    ASSERT_TRUE(device.Open(9));
    // Settings a pseudo-terminal keeps: it forces 8 data bits and drops the parity enable flag.
    const platform::SerialLineSettings chosen{57600, 'N', 8, 2};
    ASSERT_FALSE(device.Configure(platform::SerialReadTiming::Normal, 0, chosen));
    EXPECT_EQ(line.Line(), chosen);
    unsetenv(platform::kPortMapVariable);
}

}  // namespace
}  // namespace transporttest
