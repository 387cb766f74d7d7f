/*
 * Drives a linked port on a virtual clock and checks what its owner window receives from the
 * simulated module. A port must be opened and its reader started before a write is accepted; the
 * module's answer then comes back as messages once the reply delay has passed on the host's clock.
 * Nothing arrives until a test advances that clock, so delays are exact to the millisecond. The
 * module's count of received requests tells a write that never reached it from an answer that was
 * dropped.
 */
#include "sim/LinkedPort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ReferenceCrc.h"
#include "kit/Dialog.h"
#include "kit/VirtualHost.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

constexpr int kPort = 9;

// An owner window that keeps every received block and frees it, as the engine does.
class Recorder : public kit::Dialog {
  public:
    explicit Recorder(kit::Host& host) : Dialog(host, kit::DialogTemplate{}) {
        AddMessageRoutes(*this, {{devlink::WM_PORT_DATA, &Recorder::OnPortData}});
    }

    std::vector<Bytes> blocks;

  private:
    kit::LResult OnPortData(kit::WParam w, kit::LParam l) {
        // Ownership comes with the message; l tells how many bytes of the block are valid.
        const std::unique_ptr<devlink::PortBlock> block(reinterpret_cast<devlink::PortBlock*>(w));
        blocks.emplace_back(block->begin(), block->begin() + l);
        return 0;
    }
};

class LinkedPortTest : public testing::Test {
  protected:
    // The default line settings are ones the module answers at. Calling this on an open port opens
    // it afresh.
    bool Open(devlink::LineSettings line = {}, int writeBufferSize = 1024) {
        return port.OpenPort(owner, kPort, line, devlink::EV_RXCHAR, writeBufferSize) &&
               port.StartReader();
    }

    kit::VirtualHost host;
    sim::Module module{sim::Model::RAZ6100, 1};
    sim::LinkedPort port{host, module, kPort};
    Recorder owner{host};

    const Bytes poll = WithCrc({0x00, 0x87});
    const Bytes answer = WithCrc({0x01, 0x87, 0x21});
};

TEST_F(LinkedPortTest, ReplyArrivesAfterTheModulesDelay) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.QueueWrite(poll));
    // The reply is due after 5 ms: nothing at 4, the whole answer at 5.
    host.Advance(4);
    EXPECT_TRUE(owner.blocks.empty());
    host.Advance(1);
    EXPECT_EQ(owner.blocks, std::vector<Bytes>{answer});

    module.faults().replyDelayMs = 40;
    ASSERT_TRUE(port.QueueWrite(poll));
    host.Advance(39);
    EXPECT_EQ(owner.blocks.size(), 1U);
    host.Advance(1);
    EXPECT_EQ(owner.blocks.size(), 2U);
}

TEST_F(LinkedPortTest, ReplyIsDroppedWhenThePortStopsOrReopens) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.QueueWrite(poll));
    port.RequestStop();
    EXPECT_FALSE(port.IsOpen());
    host.Advance(100);
    EXPECT_TRUE(owner.blocks.empty());

    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.QueueWrite(poll));
    // Reopening discards the reply still under way, so two writes yield a single block.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.QueueWrite(poll));
    host.Advance(100);
    EXPECT_EQ(owner.blocks, std::vector<Bytes>{answer});
}

TEST_F(LinkedPortTest, OpensOnlyItsOwnPortAndWritesOnlyWhileReading) {
    EXPECT_FALSE(port.OpenPort(owner, kPort + 1, {}, devlink::EV_RXCHAR, 1024));
    EXPECT_FALSE(port.StartReader());
    EXPECT_FALSE(port.QueueWrite(poll));

    ASSERT_TRUE(port.OpenPort(owner, kPort, {}, devlink::EV_RXCHAR, 1024));
    EXPECT_FALSE(port.QueueWrite(poll));
    ASSERT_TRUE(port.StartReader());
    EXPECT_TRUE(port.QueueWrite(poll));

    // Even a refused open ends the current session: the next write fails and the pending reply is
    // lost, though the module had received that one request.
    EXPECT_FALSE(port.OpenPort(owner, kPort + 1, {}, devlink::EV_RXCHAR, 1024));
    EXPECT_FALSE(port.QueueWrite(poll));
    host.Advance(100);
    EXPECT_TRUE(owner.blocks.empty());
    EXPECT_EQ(module.ReceivedCount(), 1U);
}

TEST_F(LinkedPortTest, RefusesBlocksLongerThanTheWriteBuffer) {
    // Four bytes are just enough for the poll with its CRC; the version request needs eight and is
    // refused before it reaches the module.
    ASSERT_TRUE(Open({}, 4));
    EXPECT_FALSE(port.QueueWrite(WithCrc({0x01, 0x03, 0x04, 0x8C, 0x00, 0x01})));
    EXPECT_EQ(module.ReceivedCount(), 0U);
    EXPECT_TRUE(port.QueueWrite(poll));
    host.Advance(5);
    EXPECT_EQ(owner.blocks, std::vector<Bytes>{answer});
}

TEST_F(LinkedPortTest, ModuleAnswersOnlyAtItsOwnLineSettings) {
    const devlink::LineSettings fast{115200, 'N', 8, 1};
    ASSERT_TRUE(Open(fast));
    // The port accepts the write, but at the wrong speed the module does not hear it, as its count
    // of 0 shows.
    ASSERT_TRUE(port.QueueWrite(poll));
    host.Advance(100);
    EXPECT_TRUE(owner.blocks.empty());
    EXPECT_EQ(module.ReceivedCount(), 0U);

    module.SetLine(fast);
    ASSERT_TRUE(port.QueueWrite(poll));
    host.Advance(5);
    EXPECT_EQ(owner.blocks, std::vector<Bytes>{answer});
}

TEST_F(LinkedPortTest, LongReplyArrivesInBlocksOfAtMost640Bytes) {
    module.SetHardwareVersion(std::string(700, 'A'));
    // Three bytes, 700 of text, a closing zero and two of CRC make 706, which arrive as 640 and
    // 66.
    Bytes expected{0x55, 0x55, 0x15};
    expected.insert(expected.end(), 700, 'A');
    expected.push_back(0x00);
    expected = WithCrc(expected);

    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.QueueWrite(Bytes{0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA}));
    host.Advance(5);
    ASSERT_EQ(owner.blocks.size(), 2U);
    EXPECT_EQ(owner.blocks[0].size(), 640U);
    EXPECT_EQ(owner.blocks[1].size(), 66U);
    Bytes joined = owner.blocks[0];
    joined.insert(joined.end(), owner.blocks[1].begin(), owner.blocks[1].end());
    EXPECT_EQ(joined, expected);
}

}  // namespace
