// The Win32 host without a screen (headless: the dialogs run as models on the message-only
// window's timers, posted tasks and readiness).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <vector>

#include "kit/Dialog.h"
#include "platform/UdpSocket.h"
#include "win32view/Win32Host.h"

namespace {

// A dialog whose timers end it after a few ticks and record what ran.
class TickDialog final : public kit::Dialog {
  public:
    explicit TickDialog(kit::Host& host)
        : kit::Dialog(host, kit::HiddenWindowTemplate(1, "tick")) {}

    std::vector<std::string> log;
    // Counts down on timer 1 only; the tick that brings it to 0 ends the dialog, so by default
    // timer 1 fires three times.
    int ticksToEnd = 3;

  protected:
    void OnTimer(int id) override {
        log.push_back("timer " + std::to_string(id));
        if (id == 1 && --ticksToEnd == 0) EndDialog(kit::kIdOk);
    }
};

TEST(Win32HostTest, ModalLoopRunsTimersAndPostedTasksInOrderUntilTheDialogEnds) {
    win32view::Win32Host host(true);
    TickDialog dialog(host);
    // Posted before the loop runs, so the tasks wait until RunModal; the timers are set from
    // inside the loop.
    host.Post(nullptr, [&] {
        dialog.log.push_back("posted a");
        dialog.SetTimer(1, 20);
        dialog.SetTimer(2, 1000000);  // never due: dropped with the window
    });
    host.Post(nullptr, [&] { dialog.log.push_back("posted b"); });
    // The delay of 5 ms is well under the 60 ms that three 20 ms ticks take, so this task runs
    // before the dialog ends.
    host.Post(
        nullptr, [&] { dialog.log.push_back("posted late"); }, 5);
    EXPECT_EQ(host.RunModal(dialog), kit::kIdOk);
    // Two posted texts and three ticks make at least 5 entries. The assertion also guards the
    // indexing below.
    ASSERT_GE(dialog.log.size(), 5u);
    EXPECT_EQ(dialog.log[0], "posted a");
    EXPECT_EQ(dialog.log[1], "posted b");
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "timer 1"), 3);
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "posted late"), 1);
    // The host must not keep pointing at a dialog whose loop has ended.
    EXPECT_EQ(host.ModalDialog(), nullptr);
}

TEST(Win32HostTest, ForgottenDialogsLoseTheirTasksAndKilledTimersStayQuiet) {
    win32view::Win32Host host(true);
    TickDialog dialog(host);
    TickDialog other(host);
    bool droppedRan = false;
    // Tied to `other`, so forgetting that dialog must drop this task while it still waits.
    host.Post(
        &other, [&] { droppedRan = true; }, 10);
    host.Post(nullptr, [&] {
        host.Forget(other);
        dialog.SetTimer(3, 10);
        dialog.KillTimer(3);
        // Three ticks of 30 ms keep the loop going for about 90 ms, far beyond the 10 ms of the
        // dropped task and of timer 3. Either one would have shown itself by then.
        dialog.SetTimer(1, 30);
    });
    EXPECT_EQ(host.RunModal(dialog), kit::kIdOk);
    EXPECT_FALSE(droppedRan);
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "timer 3"), 0);
}

TEST(Win32HostTest, SendFromAnotherThreadRunsOnTheWindowThreadAndReturnsItsResult) {
    win32view::Win32Host host(true);
    TickDialog dialog(host);
    std::thread worker;
    kit::LResult result = 0;
    bool ranOnUiThread = false;
    // The thread starts from a posted task, so the window thread is already in its loop and can
    // serve the Send.
    host.Post(nullptr, [&] {
        worker = std::thread([&] {
            result = host.Send([&] {
                ranOnUiThread = host.OnUiThread();
                return kit::LResult{42};
            });
            // Posted only after Send has returned, and run on the window thread, where the dialog
            // belongs.
            host.Post(&dialog, [&] { dialog.EndDialog(kit::kIdOk); });
        });
    });
    EXPECT_EQ(host.RunModal(dialog), kit::kIdOk);
    // The join comes before `result` is read, because the worker thread writes it.
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ranOnUiThread);
}

// Readiness comes with the message loop (WSAAsyncSelect); the call is repeated while
// datagrams wait, and a call may stop its own watch.
TEST(Win32HostTest, SocketReadinessArrivesOnTheWindowThreadForEveryDatagram) {
    std::string error;
    // Asserted rather than expected: without working sockets no datagram would arrive and the
    // modal loop below would not end.
    ASSERT_TRUE(platform::StartSockets(error)) << error;
    platform::UdpSocket socket;
    // Port 0 lets the system choose a free port; LocalEndpoint then tells where to send.
    ASSERT_TRUE(socket.Open({platform::Ipv4(127, 0, 0, 1), 0}));
    win32view::Win32Host host(true);
    TickDialog dialog(host);
    std::vector<std::uint8_t> received;
    host.WatchSocket(socket.Handle(), [&] {
        std::array<std::uint8_t, 16> buffer{};
        platform::Ipv4Endpoint from;
        // Reads one datagram per call, so all three arrive only if readiness is reported again
        // while others wait.
        const auto got = socket.ReceiveFrom(buffer, from);
        if (got && *got > 0) received.push_back(buffer[0]);
        if (received.size() == 3) {
            host.UnwatchSocket(socket.Handle());
            dialog.EndDialog(kit::kIdOk);
        }
    });
    host.Post(nullptr, [&] {
        // All three are sent in one task, before the loop can report readiness, so that several
        // wait at once. The socket sends to itself.
        for (int b = 1; b <= 3; ++b) {
            const std::array<std::uint8_t, 1> datagram{static_cast<std::uint8_t>(b)};
            socket.SendTo(datagram, socket.LocalEndpoint());
        }
    });
    EXPECT_EQ(host.RunModal(dialog), kit::kIdOk);
    EXPECT_EQ(received, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(Win32HostTest, ScriptedAnswersComeFirstAndAHeadlessHostNeverBlocks) {
    win32view::Win32Host host(true);
    // The scripted answer differs from the default button, so the two calls show which source was
    // used.
    host.answers().PushBox(kit::kIdNo);
    EXPECT_EQ(host.ShowMessageBox(nullptr, "继续？", "", kit::box::kYesNo), kit::kIdNo);
    // No more answers: the default button, as no person can be asked.
    EXPECT_EQ(host.ShowMessageBox(nullptr, "继续？", "", kit::box::kYesNo), kit::kIdYes);
    EXPECT_FALSE(host.ShowFileDialog({}).has_value());
    // Both message boxes are recorded, the scripted one and the defaulted one; the file dialog is
    // not among them. The empty caption was replaced by the default one.
    ASSERT_EQ(host.answers().Boxes().size(), 2u);
    EXPECT_EQ(host.answers().Boxes()[0].caption, kit::kDefaultCaption);
}

}  // namespace
