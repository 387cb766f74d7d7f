// The serial transport over the real driver on a pseudo-terminal: a request goes out on the
// line with the configured speed, the far end's answer comes back through the driver's reader
// as the reply; a port that cannot be opened clears the configuration.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PseudoTerminal.h"
#include "platform/SerialPorts.h"
#include "tests/comm/CommFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kLimitMs = 5000;  // the reader runs in real time on a loaded machine

class Requester final : public Comm::ICommListener {
  public:
    void OnReceive(Comm::IComm*, std::span<const std::uint8_t> data, const std::string&) override {
        received.insert(received.end(), data.begin(), data.end());
    }
    Bytes received;
};

TEST(SerialTransportTest, ARequestTravelsTheLineAndTheAnswerComesBack) {
    platform::PseudoTerminal line;
    const std::string map = "COM2=" + line.SlavePath() + ";COM3=/nonexistent/tty";
    setenv(platform::kPortMapVariable, map.c_str(), 1);
    commtest::CommWorld world;
    Requester owner;
    Comm::IComm* comm = owner.CreateComm(world.context, Comm::kCommSerial);
    ASSERT_NE(comm, nullptr);

    ASSERT_TRUE(comm->Configure("COM3:9600:N:8:1"));
    EXPECT_FALSE(comm->Open());
    EXPECT_EQ(comm->Configuration(), "");

    ASSERT_TRUE(comm->Configure("COM2:19200:N:8:1"));
    ASSERT_TRUE(comm->Open());
    EXPECT_EQ(line.Line().baud, 19200);
    comm->Send(true, Bytes{0x01, 0x03, 0x7F}, 1000, &owner);
    ASSERT_EQ(line.Wait(kLimitMs), platform::PtyWait::Readable);
    std::array<std::uint8_t, 16> sent{};
    ASSERT_EQ(line.Read(sent), 3U);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 3), (Bytes{0x01, 0x03, 0x7F}));

    ASSERT_TRUE(line.Write(Bytes{0x55, 0xAA}));
    // The port's messages (the write's WM_PORT_SENT, then the block) reach the window in turn.
    while (owner.received.empty() && world.host.WaitForSend(kLimitMs)) {
    }
    EXPECT_EQ(owner.received, (Bytes{0x55, 0xAA}));
    EXPECT_TRUE(comm->Close());
    // The reader may still be handing over its flag-character notice: let it end.
    while (world.host.WaitForSend(100)) {
    }
}

}  // namespace
