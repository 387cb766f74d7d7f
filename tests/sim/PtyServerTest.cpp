// The module server on a pseudo-terminal, seen from the tool's side of the line.

#include "sim/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ReferenceCrc.h"

namespace {

using simtest::Bytes;
using simtest::WithCrc;
using Clock = std::chrono::steady_clock;

constexpr int kLimitMs = 5000;

// A module in its boot loader at 1200 baud, where a character takes 8.3 ms, served with paced
// answers by a thread of its own; the line's slave side opened raw at the same speed.
class PacedServer {
  public:
    PacedServer() {
        module_.SetBootLoader(true);
        module_.SetBootLoaderVersion(0x21);
        module_.SetLine({1200, 'N', 8, 1});
        server_ = std::thread([this] {
            sim::PtyServerOptions options;
            options.pace = true;
            sim::PtyServer(module_, terminal_, options, [this] { return stop_.load(); }).Run();
        });
        tool_ = open(terminal_.SlavePath().c_str(), O_RDWR | O_NOCTTY);
        termios settings{};
        tcgetattr(tool_, &settings);
        cfmakeraw(&settings);
        cfsetispeed(&settings, B1200);
        cfsetospeed(&settings, B1200);
        tcsetattr(tool_, TCSANOW, &settings);
    }
    ~PacedServer() {
        stop_ = true;
        server_.join();
        close(tool_);
    }
    PacedServer(const PacedServer&) = delete;
    PacedServer& operator=(const PacedServer&) = delete;

    int Tool() const { return tool_; }

  private:
    sim::Module module_{sim::Model::RAZ6100, 1};
    platform::PseudoTerminal terminal_;
    std::atomic<bool> stop_{false};
    std::thread server_;
    int tool_ = -1;
};

// The tool's reader ends a block when the line has been idle for 5 ms. Written byte by byte, an
// answer reached it in pieces whenever the server's thread was held up between two bytes.
TEST(PtyServerTest, PacedAnswerArrivesWholeOnceItsBytesHaveHadTheirTimeOnTheLine) {
    PacedServer server;
    ASSERT_GE(server.Tool(), 0);
    const Bytes identify = WithCrc({0x00, 0x11});
    const auto sent = Clock::now();
    ASSERT_EQ(write(server.Tool(), identify.data(), identify.size()),
              static_cast<ssize_t>(identify.size()));

    pollfd ready{server.Tool(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, kLimitMs), 1);
    const auto arrived = Clock::now();
    int waiting = 0;
    ASSERT_EQ(ioctl(server.Tool(), FIONREAD, &waiting), 0);
    Bytes answer(8);
    answer.resize(static_cast<std::size_t>(read(server.Tool(), answer.data(), answer.size())));

    EXPECT_EQ(waiting, 5);
    EXPECT_EQ(answer, (Bytes{0x01, 0x11, 0xFF, 0x21, 0x00}));
    // Five characters of 10 bits at 1200 baud.
    EXPECT_GE(arrived - sent, std::chrono::microseconds{41667});
}

}  // namespace
