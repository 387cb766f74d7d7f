// The UDP transports on loopback with real sockets under the virtual host: replies to the
// requester and the listeners, one request outstanding, time-outs, the sender check, the
// configuration rules and the watch transport.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/UdpSocket.h"
#include "tests/comm/CommFixture.h"
#include "transport/CNetUDP.h"
#include "transport/CNetUDPWatch.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using commtest::CommWorld;
using platform::Ipv4;
using platform::Ipv4Endpoint;

class Listener final : public Comm::ICommListener {
  public:
    void OnReceive(Comm::IComm*, std::span<const std::uint8_t> data,
                   const std::string& sender) override {
        // Copied, because the span only refers to the transport's data and the tests compare it
        // after the callback has returned.
        received.emplace_back(data.begin(), data.end());
        senders.push_back(sender);
    }
    void OnTimeout(Comm::IComm*) override { ++timeouts; }

    std::vector<Bytes> received;
    std::vector<std::string> senders;
    int timeouts = 0;
};

// A device on loopback: a plain socket that the test reads and answers from.
class Device {
  public:
    // Port 0 lets the system choose a free one, so devices do not collide; Config() reads the real
    // number back. EXPECT is used because ASSERT cannot return from a constructor.
    explicit Device(std::uint32_t address = Ipv4(127, 0, 0, 1)) {
        EXPECT_TRUE(socket_.Open({address, 0})) << socket_.LastError();
    }
    std::string Config() const {
        const Ipv4Endpoint at = socket_.LocalEndpoint();
        return platform::DottedText(at.address) + ":" + std::to_string(at.port);
    }
    // The next datagram and who sent it; empty when none is waiting.
    Bytes Take(Ipv4Endpoint* from = nullptr) {
        std::array<std::uint8_t, 256> buffer{};
        Ipv4Endpoint sender;
        const auto length = socket_.ReceiveFrom(buffer, sender);
        // Tests compare this empty result with Bytes{} to state that the transport has sent
        // nothing more.
        if (!length) return {};
        if (from != nullptr) *from = sender;
        return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*length));
    }
    void SendTo(const Bytes& bytes, std::uint16_t port) {
        EXPECT_TRUE(socket_.SendTo(bytes, {Ipv4(127, 0, 0, 1), port}));
    }

  private:
    platform::UdpSocket socket_;
};

class UdpTransportTest : public ::testing::Test {
  protected:
    // The cast gives null if the factory returns nothing or another type.
    UdpTransportTest()
        : comm(dynamic_cast<Comm::CNetUDP*>(owner.CreateComm(world.context, Comm::kCommUdp))) {}

    // Ask only after Configure(): the tests need the port of a socket that exists.
    std::uint16_t CommPort() const { return comm->LocalEndpoint().port; }

    // The order of these members matters: comm is made from world and owner, so both must be
    // declared, and thus constructed, before it.
    CommWorld world;
    Listener owner;  // creates and owns the transport; the requester
    Comm::CNetUDP* comm;
    Device device;
};

TEST_F(UdpTransportTest, OneRequestIsOutstandingAndItsReplyGoesToRequesterAndListeners) {
    Listener watcher;
    ASSERT_NE(comm, nullptr);
    ASSERT_TRUE(comm->Configure(device.Config()));
    ASSERT_TRUE(comm->Open());
    comm->AddListener(&watcher);
    comm->AddListener(&owner);  // the requester is also a listener: it hears its reply once
    // Both calls return true although only the first request goes out at once; true does not mean
    // sent.
    EXPECT_TRUE(comm->Send(true, Bytes{1, 2}, 1000, &owner));
    EXPECT_TRUE(comm->Send(true, Bytes{3}, 1000, &owner));
    EXPECT_EQ(device.Take(), (Bytes{1, 2}));
    EXPECT_EQ(device.Take(), Bytes{});  // the second waits for the first one's reply

    device.SendTo({0xAA, 0xBB}, CommPort());
    // Delivers the arrival without moving the clock. Handling the reply also releases the queued
    // request, which the last line finds at the device.
    world.host.RunPending();
    EXPECT_EQ(owner.received, (std::vector<Bytes>{{0xAA, 0xBB}}));
    EXPECT_EQ(watcher.received, (std::vector<Bytes>{{0xAA, 0xBB}}));
    EXPECT_EQ(owner.senders, std::vector<std::string>{""});
    EXPECT_EQ(device.Take(), Bytes{3});
}

TEST_F(UdpTransportTest, NoReplyEndsInTheRequestersTimeoutAndALateReplyAnswersTheNextRequest) {
    ASSERT_TRUE(comm->Configure(device.Config()));
    comm->Send(true, Bytes{1}, 1000, &owner);
    comm->Send(true, Bytes{2}, 1000, &owner);
    EXPECT_EQ(device.Take(), Bytes{1});
    // The limit falls on a tick of the 50 ms timer service: at 950 ms nothing has expired, at 1000
    // ms the requester is told.
    world.host.Advance(950);
    EXPECT_EQ(owner.timeouts, 0);
    world.host.Advance(50);
    EXPECT_EQ(owner.timeouts, 1);
    EXPECT_EQ(device.Take(), Bytes{2});  // no retry: the queue moves on

    device.SendTo({0x11}, CommPort());  // meant for the first, taken as the second's reply
    world.host.RunPending();
    EXPECT_EQ(owner.received, (std::vector<Bytes>{{0x11}}));
    // Well past the second request's own limit. The count staying at 1 shows that the late reply
    // ended that request and its time-out.
    world.host.Advance(2000);
    EXPECT_EQ(owner.timeouts, 1);
    EXPECT_FALSE(comm->Outstanding());
}

TEST_F(UdpTransportTest, ADatagramFromAnotherAddressIsDroppedAndDoesNotCountAsArrival) {
    RAZ_SKIP_WITHOUT_LOOPBACK_ALIASES();
    Device stranger(Ipv4(127, 0, 0, 2));
    ASSERT_TRUE(comm->Configure(device.Config()));
    comm->Send(true, Bytes{1}, 1000, &owner);
    stranger.SendTo({0x66}, CommPort());
    // Covers both the arrival and the limit. The time-out still comes at 1000 ms, so the
    // stranger's datagram neither answered the request nor extended the wait.
    world.host.Advance(1000);
    EXPECT_TRUE(owner.received.empty());
    EXPECT_EQ(owner.timeouts, 1);
}

TEST_F(UdpTransportTest, AnEmptyConfigurationAfterCloseKeepsTheDestination) {
    ASSERT_TRUE(comm->Configure(device.Config()));
    EXPECT_TRUE(comm->Configure(device.Config()));  // the same string: accepted at once
    EXPECT_FALSE(comm->Configure("127.0.0.1"));     // refused, and nothing changes
    EXPECT_EQ(comm->Configuration(), device.Config());
    // Close() clears the configuration string but not the destination, which is why the Send()
    // below still reaches the device.
    comm->Close();
    EXPECT_EQ(comm->Configuration(), "");
    EXPECT_TRUE(comm->Configure(""));
    comm->Send(true, Bytes{9}, 1000, &owner);
    EXPECT_EQ(device.Take(), Bytes{9});
}

TEST(UdpTransportContextTest, WithoutAMainWindowConfigureStoresButFails) {
    CommWorld world;
    world.context.mainWindow = nullptr;
    Listener owner;
    Device device;
    Comm::IComm* comm = owner.CreateComm(world.context, Comm::kCommUdp);
    // False does not always mean that nothing changed: without a main window the string is stored
    // all the same, unlike a malformed one, which leaves the old string in place.
    EXPECT_FALSE(comm->Configure(device.Config()));
    EXPECT_EQ(comm->Configuration(), device.Config());
    EXPECT_EQ(comm->Window(), nullptr);
}

TEST(CreateCommTest, TypeCodesAndTheUnknownOne) {
    CommWorld world;
    Listener owner;
    // The codes are written as numbers here on purpose of the check: 0 and 1 must keep their
    // meaning, and a code without a transport gives null.
    EXPECT_NE(dynamic_cast<Comm::CNetUDP*>(owner.CreateComm(world.context, 0)), nullptr);
    EXPECT_NE(dynamic_cast<Comm::CNetUDPWatch*>(owner.CreateComm(world.context, 1)), nullptr);
    EXPECT_EQ(owner.CreateComm(world.context, 3), nullptr);
}

TEST(UdpWatchTest, TwoListenersHearEverySenderAndTheLastOneLeavingClosesTheSocket) {
    CommWorld world;
    Listener owner;
    Listener first;
    Listener second;
    Device device;
    auto* watch =
        dynamic_cast<Comm::CNetUDPWatch*>(owner.CreateComm(world.context, Comm::kCommUdpWatch));
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->Configure("0"));  // a port the system chooses
    // A watch only listens, so Send() is refused. Open() returns false too; reception here goes
    // with AddListener() and RemoveListener().
    EXPECT_FALSE(watch->Send(true, Bytes{1}, 1000, &owner));
    EXPECT_FALSE(watch->Open());
    EXPECT_TRUE(watch->AddListener(&first));
    EXPECT_TRUE(watch->AddListener(&second));
    // Port 0 was configured, so the number actually in use has to be read from the socket.
    const std::uint16_t port = watch->LocalEndpoint().port;

    device.SendTo({5}, port);
    world.host.RunPending();
    EXPECT_EQ(first.received, (std::vector<Bytes>{{5}}));
    // Unlike the request transport, which passes an empty sender, the watch passes a tab, an arrow
    // and the address without the port.
    EXPECT_EQ(second.senders, std::vector<std::string>{"\t <— 127.0.0.1"});

    // One listener is left, so the socket must stay open and the next datagram reach only the
    // second.
    watch->RemoveListener(&first);
    EXPECT_TRUE(watch->SocketOpen());
    device.SendTo({6}, port);
    world.host.RunPending();
    EXPECT_EQ(first.received.size(), 1U);
    EXPECT_EQ(second.received, (std::vector<Bytes>{{5}, {6}}));

    watch->RemoveListener(&second);
    EXPECT_FALSE(watch->SocketOpen());
}

}  // namespace
