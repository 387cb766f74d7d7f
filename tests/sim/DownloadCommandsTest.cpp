// The boot loader's program download: the answers to 0x84, 0x85 and 0x86, the switch to
// 115200 baud and back, the image the module runs afterwards, its markers and the faults.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ReferenceCrc.h"
#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "sim/LinkedPort.h"
#include "sim/Module.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;

// Address 0 reaches the module whatever its own address is, and the answer carries the real one: a
// module at address 3 replies 0x03 0x84.
const Bytes kEnter = WithCrc({0x00, 0x84});

// The number of packets to come travels low byte first, so two packets are 0x02 0x00.
Bytes CountFrame(std::uint8_t low, std::uint8_t high) {
    return WithCrc({0x00, 0x85, low, high});
}

// The length is not checked here, which lets a test pass any packet. A full one of 512 bytes makes
// a frame of 516 with address, command and CRC.
Bytes PacketFrame(const Bytes& packet) {
    Bytes frame{0x00, 0x86};
    frame.insert(frame.end(), packet.begin(), packet.end());
    return WithCrc(frame);
}

// 512 bytes: `text` at the start, then `fill`.
Bytes Packet(const std::string& text, std::uint8_t fill = 0x5A) {
    Bytes packet(text.begin(), text.end());
    // Pads a short text and would cut one longer than 512 bytes; an empty text gives a packet of
    // nothing but the fill byte.
    packet.resize(512, fill);
    return packet;
}

TEST(DownloadCommandsTest, AUserProgramIsReplacedPacketByPacketAtTheFastSpeed) {
    sim::Module module(sim::Model::RAZ6100, 3);
    const Bytes first = Packet("RAZSIM-VERSION:V5123");
    const Bytes second = Packet("", 0xFF);

    EXPECT_EQ(module.Handle(kEnter), WithCrc({0x03, 0x84}));
    EXPECT_TRUE(module.InBootLoader());
    EXPECT_EQ(module.line().baud, 9600);
    EXPECT_TRUE(module.Handle(PacketFrame(first)).empty());  // no count yet

    EXPECT_EQ(module.Handle(CountFrame(0x02, 0x00)), WithCrc({0x03, 0x85, 0x02, 0x00}));
    EXPECT_EQ(module.line().baud, 115200);
    // In the boot loader the identify answer is five bytes without a CRC. Its fourth byte, 0x21,
    // is the boot loader's version, the same value that 0x87 reports.
    EXPECT_EQ(module.Handle(WithCrc({0x00, 0x11})), (Bytes{0x03, 0x11, 0xFF, 0x21, 0x00}));
    EXPECT_TRUE(module.Handle(WithCrc({0x00, 0x86, 0x01})).empty());  // not 512 bytes
    // The answer counts the packets stored so far, low byte first. It starts at 1 here, so the
    // short packet before it was not counted.
    EXPECT_EQ(module.Handle(PacketFrame(first)), WithCrc({0x03, 0x86, 0x01, 0x00}));
    EXPECT_TRUE(module.InBootLoader());
    // This is the last of the two announced packets. It is still answered before the module leaves
    // the boot loader and returns to 9600 baud.
    EXPECT_EQ(module.Handle(PacketFrame(second)), WithCrc({0x03, 0x86, 0x02, 0x00}));

    EXPECT_FALSE(module.InBootLoader());
    EXPECT_EQ(module.line().baud, 9600);
    // The four digits after the V become the four hex digits of the version: V5123 gives 0x5123.
    EXPECT_EQ(module.deviceVersion(), 0x5123);
    Bytes image = first;
    image.insert(image.end(), second.begin(), second.end());
    EXPECT_EQ(module.download().program, image);
    // The running user program identifies itself with 20 bytes at its own address, where the boot
    // loader sent five.
    EXPECT_EQ(module.Handle(WithCrc({0x03, 0x11})).size(), 20U);
    EXPECT_TRUE(module.Handle(PacketFrame(first)).empty());
}

TEST(DownloadCommandsTest, TheImageMarkersSayWhatTheModuleRunsAfterwards) {
    // A marker that does not parse acts like no marker: V50A7 has a letter among its digits and
    // BOOT:34 lacks the dot, so both end with a running user program and version 0x5006.
    const struct {
        std::string text;
        bool bootLoader;
        std::uint16_t deviceVersion;
        std::uint8_t bootVersion;
    } cases[] = {
        {"RAZSIM-VERSION:V0917", false, 0x0917, 0x21},
        {"RAZSIM-BOOT:3.4", true, 0x5006, 0x21},  // only the IAP program writes a boot loader
        {"RAZSIM-IAP", true, 0x5006, 0x21},
        {"RAZSIM-VERSION:V50A7", false, 0x5006, 0x21},
        {"RAZSIM-BOOT:34", false, 0x5006, 0x21},
        {"no marker", false, 0x5006, 0x21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sim::Module module(sim::Model::RAZ6100, 1);
        // The answers to these two frames are not checked here. If either were refused, the packet
        // would go unanswered and the assertion below would stop the test.
        module.Handle(kEnter);
        module.Handle(CountFrame(0x01, 0x00));
        ASSERT_FALSE(module.Handle(PacketFrame(Packet(c.text))).empty());
        EXPECT_EQ(module.InBootLoader(), c.bootLoader);
        EXPECT_EQ(module.deviceVersion(), c.deviceVersion);
        EXPECT_EQ(module.bootLoaderVersion(), c.bootVersion);
    }
}

// One download of a single packet holding `text`, each frame answered.
void DownloadOnePacket(sim::Module& module, const std::string& text) {
    // A failed ASSERT leaves this helper only; the calling test goes on with its next statement.
    ASSERT_FALSE(module.Handle(kEnter).empty());
    ASSERT_FALSE(module.Handle(CountFrame(0x01, 0x00)).empty());
    ASSERT_FALSE(module.Handle(PacketFrame(Packet(text))).empty());
}

// The production chain: the IAP program writes a boot loader, which starts only after the
// power has been switched off and on; then the boot loader takes the user program.
TEST(DownloadCommandsTest, TheIapProgramWritesABootLoaderThatStartsAfterAPowerCycle) {
    // Declared before the module, because the time source keeps a reference to it for as long as
    // the module lives.
    std::int64_t now = 0;
    sim::Module module(sim::Model::RAZ6100, 1);
    module.SetTimeSource([&now] { return now; });
    // Counted from the last packet of the boot loader download: sent at 100 ms, it keeps the
    // module off until 600 ms, so 599 is still silent.
    module.download().powerCycleAfterMs = 500;
    const Bytes bootVersionRead = WithCrc({0x00, 0x87});
    const Bytes deviceVersionRead = WithCrc({0x01, 0x03, 0x04, 0x8C, 0x00, 0x01});

    DownloadOnePacket(module, "RAZSIM-IAP");
    EXPECT_EQ(module.Handle(bootVersionRead), WithCrc({0x01, 0x87, 0x21}));
    now = 100;
    // This marker takes effect because the IAP program is running. Sent to a module without it,
    // the same marker leaves the boot loader at 0x21.
    DownloadOnePacket(module, "RAZSIM-BOOT:3.4");
    now = 599;  // switched off: nothing answers, not even the identify poll
    EXPECT_TRUE(module.Handle(bootVersionRead).empty());
    EXPECT_TRUE(module.Handle(WithCrc({0x00, 0x11})).empty());
    now = 600;  // the technician has switched it on again
    // Version 3.4 is packed into one byte, 3 in the high half and 4 in the low half.
    EXPECT_EQ(module.Handle(WithCrc({0x00, 0x11})), (Bytes{0x01, 0x11, 0xFF, 0x34, 0x00}));
    EXPECT_EQ(module.Handle(bootVersionRead), WithCrc({0x01, 0x87, 0x34}));
    EXPECT_TRUE(module.Handle(deviceVersionRead).empty());  // no user program

    DownloadOnePacket(module, "RAZSIM-VERSION:V5101");
    EXPECT_EQ(module.Handle(deviceVersionRead), WithCrc({0x01, 0x03, 0x02, 0x51, 0x01}));
    // Loading a user program leaves the newly written boot loader in place.
    EXPECT_EQ(module.Handle(bootVersionRead), WithCrc({0x01, 0x87, 0x34}));
}

TEST(DownloadCommandsTest, APowerCycleCanBeLeftToTheTest) {
    sim::Module module(sim::Model::RAZ6100, 1);
    // A negative time means that the power never returns by itself, so the module stays silent
    // until PowerCycle() is called.
    module.download().powerCycleAfterMs = -1;
    DownloadOnePacket(module, "RAZSIM-IAP");
    DownloadOnePacket(module, "RAZSIM-BOOT:2.2");
    EXPECT_TRUE(module.Handle(WithCrc({0x00, 0x87})).empty());
    module.PowerCycle();
    EXPECT_EQ(module.Handle(WithCrc({0x00, 0x87})), WithCrc({0x01, 0x87, 0x22}));
}

TEST(DownloadCommandsTest, OnlyTheBootLoaderTakesCountAndPackets) {
    sim::Module module(sim::Model::RAZ6100, 1);
    EXPECT_TRUE(module.Handle(CountFrame(0x01, 0x00)).empty());
    EXPECT_TRUE(module.Handle(PacketFrame(Packet(""))).empty());
    // Puts the module into the boot loader directly, without the 0x84 that opens a download.
    module.SetBootLoader(true);
    EXPECT_TRUE(module.Handle(CountFrame(0x01, 0x00)).empty());  // no 0x84 before it
    EXPECT_EQ(module.line().baud, 9600);
}

TEST(DownloadCommandsTest, FallsSilentAfterTheConfiguredPacket) {
    sim::Module module(sim::Model::RAZ6100, 1);
    module.download().silentAfterPackets = 1;
    module.Handle(kEnter);
    // Three packets are announced so that the two sent below cannot complete the download, and
    // staying in the boot loader is the expected end.
    module.Handle(CountFrame(0x03, 0x00));
    EXPECT_EQ(module.Handle(PacketFrame(Packet("a"))), WithCrc({0x01, 0x86, 0x01, 0x00}));
    EXPECT_TRUE(module.Handle(PacketFrame(Packet("b"))).empty());
    EXPECT_TRUE(module.InBootLoader());
    // The unanswered packet was not stored either.
    EXPECT_EQ(module.download().storedPackets, 1);
}

TEST(DownloadCommandsTest, ADownloadThatHearsNothingForThreeSecondsIsGivenUp) {
    std::int64_t now = 0;
    sim::Module module(sim::Model::RAZ6100, 1);
    module.SetTimeSource([&now] { return now; });
    module.Handle(kEnter);
    module.Handle(CountFrame(0x02, 0x00));
    // Exactly three seconds after the count is still in time, and the packet restarts the wait.
    // The next limit is 6000 ms, so 6001 is too late.
    now = 3000;
    EXPECT_EQ(module.line().baud, 115200);
    ASSERT_FALSE(module.Handle(PacketFrame(Packet("a"))).empty());
    now = 6001;
    // The module is back at 9600 baud without any request having arrived in between; asking for
    // its line is enough to see it.
    EXPECT_EQ(module.line().baud, 9600);
    EXPECT_TRUE(module.Handle(PacketFrame(Packet("b"))).empty());
    EXPECT_EQ(module.Handle(kEnter), WithCrc({0x01, 0x84}));  // a new download can begin
}

// An owner window that keeps the blocks a linked port delivers.
class Owner : public kit::Dialog {
  public:
    explicit Owner(kit::Host& host) : Dialog(host, kit::DialogTemplate{}) {
        AddMessageRoutes(*this, {{devlink::WM_PORT_DATA, &Owner::OnData}});
    }
    std::vector<Bytes> blocks;

  private:
    kit::LResult OnData(kit::WParam w, kit::LParam l) {
        // The message carries a raw pointer in w and the number of valid bytes in l. The receiver
        // owns the block and must free it, which the unique_ptr does on return.
        const std::unique_ptr<devlink::PortBlock> block(reinterpret_cast<devlink::PortBlock*>(w));
        blocks.emplace_back(block->begin(), block->begin() + l);
        return 0;
    }
};

TEST(DownloadCommandsTest, ALinkedPortDeliversPacketsOnlyAt115200Baud) {
    kit::VirtualHost host;
    sim::Module module(sim::Model::RAZ6100, 1);
    sim::LinkedPort port(host, module, 9);
    Owner owner(host);
    owner.Create();
    const auto open = [&](int baud) {
        return port.OpenPort(owner, 9, {baud, 'N', 8, 1}, devlink::EV_RXCHAR, 1024) &&
               port.StartReader();
    };
    ASSERT_TRUE(open(9600));
    port.QueueWrite(kEnter);
    // The answer to the count still arrives at 9600 baud, although the module has switched to
    // 115200 by the time the packet below is written. That packet is therefore lost.
    port.QueueWrite(CountFrame(0x01, 0x00));
    port.QueueWrite(PacketFrame(Packet("")));
    host.Advance(100);
    EXPECT_EQ(owner.blocks,
              (std::vector<Bytes>{WithCrc({0x01, 0x84}), WithCrc({0x01, 0x85, 0x01, 0x00})}));

    ASSERT_TRUE(open(115200));
    // Answered as packet 1, which shows that the one sent at 9600 baud never counted.
    port.QueueWrite(PacketFrame(Packet("")));
    host.Advance(100);
    EXPECT_EQ(owner.blocks.back(), WithCrc({0x01, 0x86, 0x01, 0x00}));
    EXPECT_FALSE(module.InBootLoader());
}

}  // namespace
