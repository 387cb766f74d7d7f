// The module link's traffic in the record: frames sent, blocks received, time-outs and the
// drop, against the simulated module under the virtual clock, with frames written by hand.

#include <gtest/gtest.h>

#include "link/Tags.h"
#include "link/TrafficRecord.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::MainWindowFixture;
using devlink::CrcVerdict;
using devlink::TrafficDirection;
using devlink::TrafficEntry;
using simtest::WithCrc;
namespace tag = devlink::tag;

// Runs the main window with a traffic record attached. Tests call StartRecording() where others
// call Start(), and read the record back through Items().
class TrafficRecording : public MainWindowFixture {
  protected:
    // The lambda turns the host's virtual milliseconds into microseconds, the unit of timeUs and
    // gapUs. Times are therefore exact and can be compared with EXPECT_EQ.
    devlink::TrafficRecord record{1000, [this] { return host.TickMilliseconds() * 1000; }};

    // Builds the window by hand because the record has to be in the services when the window is
    // constructed. Changes to ports, settings or settingsPath must come before this call.
    void StartRecording() {
        app::MainWindowServices services;
        services.port = &port;
        services.listPorts = [this] { return ports; };
        services.settingsPath = settingsPath;
        services.traffic = &record;
        window = std::make_unique<app::ZERO6100VOZUza>(host, settings, order, services);
        window->Create();
    }

    // Keeps the record's order, so index 0 is the oldest entry of that direction and back() the
    // newest.
    std::vector<TrafficEntry> Items(TrafficDirection direction) const {
        std::vector<TrafficEntry> items;
        for (const TrafficEntry& entry : record.Snapshot()) {
            if (entry.direction == direction) items.push_back(entry);
        }
        return items;
    }
};

TEST_F(TrafficRecording, IdentifyAndParameterReadAreRecordedWithTagsVerdictsAndTiming) {
    StartRecording();
    host.Advance(800);
    ASSERT_TRUE(window->linkState().currentModule.has_value());

    const std::vector<TrafficEntry> events = Items(TrafficDirection::Event);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].decoding, "打开串口");
    EXPECT_EQ(events[0].link, "COM9");
    EXPECT_EQ(events[0].speed, "9600");

    const std::vector<TrafficEntry> sent = Items(TrafficDirection::Sent);
    const std::vector<TrafficEntry> received = Items(TrafficDirection::Received);
    // These guards keep the indexing below within the vectors.
    ASSERT_GE(sent.size(), 2u);
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(sent[0].bytes, WithCrc({0x00, 0x11}));
    EXPECT_EQ(sent[0].tag, tag::kIdentify);
    EXPECT_EQ(sent[0].crc, CrcVerdict::Good);
    EXPECT_EQ(sent[0].decoding, "0x11 扫描模块, 地址 0");
    EXPECT_EQ(received[0].tag, tag::kIdentify);
    EXPECT_EQ(received[0].crc, CrcVerdict::Good);
    // rfind with position 0 tests for a prefix; what the decoding says after the model is left
    // open.
    EXPECT_EQ(received[0].decoding.rfind("0x11 扫描模块应答, 地址 1, 型号 RAZ6100", 0), 0u);
    // The linked port answers after the module's reply delay.
    EXPECT_EQ(received[0].timeUs - sent[0].timeUs, module.ReplyDelayMs() * 1000);
    EXPECT_EQ(received[0].gapUs, module.ReplyDelayMs() * 1000);

    // Then the parameter read of the selected module.
    EXPECT_EQ(sent[1].bytes, WithCrc({0x01, 0x7F}));
    EXPECT_EQ(sent[1].tag, tag::kParameterRead);
    EXPECT_EQ(sent[1].decoding, "0x7F 读模块参数, 地址 1");
}

TEST_F(TrafficRecording, BadCrcTimeOutsAndTheDropAreRecorded) {
    StartRecording();
    host.Advance(800);
    // Set only after the first 800 ms, so that the module is found with good frames and the bad
    // block is the newest one.
    module.faults().corruptCrc = true;
    host.Advance(400);
    const std::vector<TrafficEntry> received = Items(TrafficDirection::Received);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().crc, CrcVerdict::Bad);

    module.faults().corruptCrc = false;
    module.faults().silent = true;
    // Three time-outs of 2000 ms, each with 100 ms to spare: 6300 ms in all.
    host.Advance(3 * 2100);
    std::vector<std::string> events;
    for (const TrafficEntry& entry : Items(TrafficDirection::Event))
        events.push_back(entry.decoding);
    // The tail comparison steps back five entries from the end, so fewer would be out of range.
    ASSERT_GE(events.size(), 5u);
    // Only the tail is compared, since earlier events such as the first opening come before it.
    // The port is opened again after the drop.
    const std::vector<std::string> expectedTail{"超时: 2000 ms 内无应答", "超时: 2000 ms 内无应答",
                                                "超时: 2000 ms 内无应答",
                                                "连续三次超时, 放弃模块, 重新扫描", "打开串口"};
    EXPECT_EQ(std::vector<std::string>(events.end() - 5, events.end()), expectedTail);
}

// The fixture's own start does not hand the record over: the link works as usual and the record
// stays empty.
TEST_F(TrafficRecording, NothingIsRecordedWithoutARecord) {
    StartAndFindModule();
    EXPECT_TRUE(record.Snapshot().empty());
}

}  // namespace
