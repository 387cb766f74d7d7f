/*
 * Tests the virtual host that stands in for a window system: a clock moved by hand, timers, posted
 * tasks, sends between threads, and scripted answers to boxes, file dialogs and modal dialogs.
 * Nothing waits for real time to pass except the cross-thread send. Answers and modal scripts are
 * queued before the call that uses them, and the host logs the calls for checking afterwards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestDialog.h"
#include "kit/VirtualHost.h"

namespace {

using kittest::TestDialog;

class VirtualHostTest : public ::testing::Test {
  protected:
    kit::VirtualHost host;
    TestDialog dialog{host};
    void SetUp() override { dialog.Create(); }
};

TEST_F(VirtualHostTest, TimersFireInTimeOrderAndRestartWhenSetAgain) {
    dialog.SetTimer(1, 300);
    dialog.SetTimer(2, 200);
    host.Advance(250);
    dialog.SetTimer(1, 300);                                   // restarts: next at 550
    host.Advance(350);                                         // to 600
    EXPECT_EQ(dialog.timers, (std::vector<int>{2, 2, 1, 2}));  // 200, 400, 550, 600
    EXPECT_EQ(host.Now(), 600);
    dialog.KillTimer(2);
    EXPECT_FALSE(host.IsTimerRunning(dialog, 2));
    EXPECT_TRUE(host.IsTimerRunning(dialog, 1));
}

TEST_F(VirtualHostTest, PostedTasksRunInOrderWithTheirDelays) {
    std::vector<int> order;
    host.Post(
        nullptr, [&] { order.push_back(2); }, 20);
    // Due at 10, this overtakes the task posted before it. The two tasks due at 20 keep their
    // posting order, 2 then 3.
    host.Post(
        nullptr, [&] { order.push_back(1); }, 10);
    host.Post(
        nullptr, [&] { order.push_back(3); }, 20);
    host.Advance(15);
    EXPECT_EQ(order, (std::vector<int>{1}));
    host.Advance(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(VirtualHostTest, PauseMovesTheClockWithoutRunningAnything) {
    dialog.SetTimer(1, 10);
    // The jump to 50 passes five periods of the 10 ms timer, which are not made up one by one
    // later.
    host.Pause(50);
    EXPECT_TRUE(dialog.timers.empty());
    EXPECT_EQ(host.TickMilliseconds(), 50);
    host.RunPending();  // the late timer fires once
    EXPECT_EQ(dialog.timers.size(), 1U);
}

TEST_F(VirtualHostTest, SendFromAnotherThreadWaitsForTheUserInterfaceThread) {
    kit::LResult result = 0;
    std::thread sender([&] { result = dialog.SendMessage(kit::kWmUser + 50, 20, 22); });
    // The sender blocks until this thread has handled its message, so joining it before this call
    // would hang. The result is read after the join, when the other thread has finished writing
    // it.
    ASSERT_TRUE(host.WaitForSend(5000));
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"message 20 22"}));
}

TEST_F(VirtualHostTest, BoxesTakeScriptedAnswersElseTheirDefaultAndAreLogged) {
    // One answer is queued, so the first box takes No; the later two fall back to Yes and OK. An
    // empty caption is logged as the default one.
    host.answers().PushBox(kit::kIdNo);
    EXPECT_EQ(dialog.MessageBox("继续？", "警告", kit::box::kYesNo), kit::kIdNo);
    EXPECT_EQ(dialog.MessageBox("继续？", {}, kit::box::kYesNo), kit::kIdYes);
    EXPECT_EQ(dialog.MessageBox("好", {}, kit::box::kOkCancel), kit::kIdOk);
    ASSERT_EQ(host.Boxes().size(), 3U);
    EXPECT_EQ(host.Boxes()[0].caption, "警告");
    EXPECT_EQ(host.Boxes()[1].caption, kit::kDefaultCaption);
    EXPECT_EQ(host.Boxes()[0].answer, kit::kIdNo);
}

TEST_F(VirtualHostTest, FileDialogsTakeScriptedAnswers) {
    host.answers().PushFile(std::string("/tmp/a.BIN"));
    host.answers().PushFile(std::nullopt);
    kit::FileDialogRequest request;
    request.filter = "BIN|*.BIN||";
    EXPECT_EQ(host.ShowFileDialog(request), "/tmp/a.BIN");
    EXPECT_EQ(host.ShowFileDialog(request), std::nullopt);
    // The queue is used up by now, and the result equals that of a scripted cancel. The request is
    // still logged.
    EXPECT_EQ(host.ShowFileDialog(request), std::nullopt);
    EXPECT_EQ(host.FileRequests().size(), 3U);
}

TEST_F(VirtualHostTest, ModalDialogsRunTheirScriptWhileOtherTimersKeepRunning) {
    dialog.SetTimer(1, 100);
    TestDialog child(host, &dialog);
    // The script runs inside DoModal and plays the user. Advancing by 250 fires the parent's 100
    // ms timer twice, at 100 and 200; UserOk then transfers 55 and ends the dialog.
    host.PushModal([&](kit::Dialog& d) {
        EXPECT_TRUE(d.HasWindow());
        host.Advance(250);
        d.UserClick(kittest::kButton);
        d.UserEdit(kittest::kNumber, "55");
        d.UserOk();
    });
    EXPECT_EQ(child.DoModal(), kit::kIdOk);
    EXPECT_EQ(child.number, 55U);
    EXPECT_EQ(child.events, (std::vector<std::string>{"button"}));
    EXPECT_EQ(dialog.timers.size(), 2U);
    // Without a script a modal dialog ends cancelled.
    EXPECT_EQ(child.DoModal(), kit::kIdCancel);
    EXPECT_EQ(host.ModalLog().size(), 2U);
}

TEST(VirtualHostClock, LocalTimeFollowsTheVirtualClockAcrossMidnight) {
    // The last two values are the weekday, 4 for Thursday, and the milliseconds. 500 + 600 = 1100
    // ms carries one second, which rolls over the minute, hour, day, month and year and leaves 100
    // ms.
    kit::VirtualHost host({2026, 12, 31, 23, 59, 59, 4, 500});
    host.Advance(600);
    const kit::LocalTime t = host.LocalNow();
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 100);
    EXPECT_EQ(t.weekday, 5);  // a Friday
}

}  // namespace
