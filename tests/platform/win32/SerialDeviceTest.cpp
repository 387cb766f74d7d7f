// The Win32 serial device on two joined ports: what one writes, the other receives. Under Wine,
// scripts/test-windows joins two pseudo-terminals and maps them as the ports named in
// RAZ_TEST_JOINED_PORTS ("8,9") through the prefix's dosdevices links. Wine opens, configures,
// purges, reads and writes a pseudo-terminal, and a comm-event wait with bytes already queued
// completes at once; a wait that would have to block fails there, so the order of a write
// request after data and the unplugged device are proven on a Windows PC only.

#include "platform/SerialDevice.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::chrono::seconds kArrivalLimit{5};

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The two port numbers of "8,9"; {0, 0} when the variable is missing or malformed.
std::pair<int, int> JoinedPorts() {
    const char* value = std::getenv("RAZ_TEST_JOINED_PORTS");
    if (value == nullptr) return {0, 0};
    const std::string_view text(value);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {0, 0};
    int first = 0;
    int second = 0;
    std::from_chars(text.data(), text.data() + comma, first);
    std::from_chars(text.data() + comma + 1, text.data() + text.size(), second);
    return {first, second};
}

class JoinedPortsTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto [near, far] = JoinedPorts();
        if (near == 0 || far == 0) {
            GTEST_SKIP() << "RAZ_TEST_JOINED_PORTS names no joined ports; scripts/test-windows "
                            "provides them";
        }
        for (auto [device, number] : {std::pair{&device_, near}, std::pair{&peer_, far}}) {
            ASSERT_TRUE(device->Open(number)) << device->OpenError();
            ASSERT_FALSE(device->Configure(SerialReadTiming::Normal, kSerialEventRxChar, {}));
            device->Purge();
        }
    }

    // Bytes written at one end reach the other end's input queue a moment later.
    static bool Arrived(SerialDevice& device, std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + kArrivalLimit;
        while (device.QueuedBytes().count != count) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static Bytes ReadBlock(SerialDevice& device) {
        Bytes block(640);
        block.resize(device.Read(block).count);
        return block;
    }

    SerialDevice device_;
    SerialDevice peer_;
};

// Flow-control characters, line ends and bytes above 0x7F pass unchanged: the line is raw.
TEST_F(JoinedPortsTest, BytesWrittenAtOneEndAreReadAsOneBlockAtTheOther) {
    const Bytes request{0x00, 0x11, 0x13, 0x0D, 0x0A, 0x7F, 0x80, 0xFF};
    EXPECT_FALSE(device_.Write(request));
    ASSERT_TRUE(Arrived(peer_, request.size()));
    EXPECT_EQ(peer_.Wait().wake, SerialWake::CommEvent);
    EXPECT_EQ(ReadBlock(peer_), request);
    EXPECT_EQ(peer_.QueuedBytes().count, 0U);

    EXPECT_FALSE(peer_.Write(ToBytes("answer")));
    ASSERT_TRUE(Arrived(device_, 6));
    EXPECT_EQ(ReadBlock(device_), ToBytes("answer"));
}

TEST_F(JoinedPortsTest, StopGoesBeforeDataAndAWrite) {
    ASSERT_FALSE(peer_.Write(ToBytes("data")));
    ASSERT_TRUE(Arrived(device_, 4));
    device_.RequestWrite();
    device_.RequestStop();
    EXPECT_EQ(device_.Wait().wake, SerialWake::Stop);
    EXPECT_EQ(device_.Wait().wake, SerialWake::Stop) << "a stop request stays";
}

// Input that came before a write cannot answer it: the write, whose purge discards that
// input, goes first.
TEST_F(JoinedPortsTest, AWriteGoesBeforeDataWaiting) {
    ASSERT_FALSE(peer_.Write(ToBytes("data")));
    ASSERT_TRUE(Arrived(device_, 4));
    EXPECT_FALSE(device_.WriteRequested());
    device_.RequestWrite();
    EXPECT_TRUE(device_.WriteRequested());
    EXPECT_EQ(device_.Wait().wake, SerialWake::WriteRequest);

    device_.ResetWrite();
    EXPECT_FALSE(device_.WriteRequested());
    EXPECT_EQ(device_.Wait().wake, SerialWake::CommEvent);
    EXPECT_EQ(ReadBlock(device_), ToBytes("data"));
}

TEST_F(JoinedPortsTest, PurgeDiscardsInputThatCameBeforeAWrite) {
    ASSERT_FALSE(peer_.Write(ToBytes("stale")));
    ASSERT_TRUE(Arrived(device_, 5));
    device_.Purge();
    EXPECT_EQ(device_.QueuedBytes().count, 0U);

    const Bytes request{0x00, 0x87, 0x41, 0xD2};
    EXPECT_FALSE(device_.Write(request));
    ASSERT_TRUE(Arrived(peer_, request.size()));
    EXPECT_EQ(ReadBlock(peer_), request);
}

// An answer of known length ends as soon as its bytes are there and accepted, also when they
// come in two pieces; one that is refused, or followed by more bytes, ends when the line goes
// idle, with everything that came.
TEST_F(JoinedPortsTest, AReplyOfKnownLengthEndsOnceItIsThereAndAccepted) {
    const BlockEnd end{7, [](std::span<const std::uint8_t> reply) { return reply.back() == 0x5A; }};
    const struct {
        const char* name;
        std::vector<Bytes> pieces;
        Bytes block;
        bool complete;
    } cases[] = {
        {"two pieces 2 ms apart",
         {ToBytes("ans"), Bytes{'w', 'e', 'r', 0x5A}},
         Bytes{'a', 'n', 's', 'w', 'e', 'r', 0x5A},
         true},
        {"refused", {ToBytes("answerX")}, ToBytes("answerX"), false},
        {"more bytes than awaited",
         {Bytes{'a', 'n', 's', 'w', 'e', 'r', 0x5A, '!'}},
         Bytes{'a', 'n', 's', 'w', 'e', 'r', 0x5A, '!'},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread far([&] {
            for (std::size_t i = 0; i < c.pieces.size(); ++i) {
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                EXPECT_FALSE(peer_.Write(c.pieces[i]));
            }
        });
        const auto limit = std::chrono::steady_clock::now() + kArrivalLimit;
        while (device_.QueuedBytes().count == 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Bytes block(640);
        const SerialCount read = device_.Read(block, end);
        far.join();
        block.resize(read.count);
        EXPECT_EQ(block, c.block);
        EXPECT_EQ(read.complete, c.complete);
    }
}

// Speeds, stop bits and both read timings. Parity is left out: Wine refuses a second parity
// setting on a pseudo-terminal (tcsetattr fails there), so parity is proven on a Windows PC.
TEST_F(JoinedPortsTest, TheToolsLineSettingsAreAccepted) {
    const SerialLineSettings settings[] = {
        {9600, 'N', 8, 1}, {115200, 'N', 8, 1}, {57600, 'n', 8, 2}, {4800, 'N', 8, 1}};
    for (const SerialLineSettings& line : settings) {
        SCOPED_TRACE(std::to_string(line.baud) + line.parity);
        for (const SerialReadTiming timing : {SerialReadTiming::Normal, SerialReadTiming::Fast}) {
            const auto failure = device_.Configure(timing, kSerialEventRxChar, line);
            EXPECT_FALSE(failure) << failure->step << ": " << failure->text;
        }
        EXPECT_EQ(device_.ConfiguredEvents(), kSerialEventRxChar);
    }
}

TEST(SerialDevice, APortWithoutADeviceDoesNotOpenAndSaysWhy) {
    SerialDevice device;
    EXPECT_FALSE(device.Open(77));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.OpenError().rfind("COM77: ", 0), 0U) << device.OpenError();
    EXPECT_GT(device.OpenError().size(), 7U);
}

}  // namespace
}  // namespace platform
