/*
 * Exercises the Qt host through real widgets and a running event loop: timers, watched sockets,
 * tasks posted from the UI thread and from a worker, message and file boxes, and modal dialogs.
 * Modal calls block the test body, so the interactive tests post a task beforehand; it runs inside
 * the nested loop, inspects the open window and answers or ends it, which lets the blocked call
 * return. The other box and dialog tests make the host non-interactive or queue a modal script.
 * Waits go through SpinUntil, which handles events until a captured flag or counter reaches its
 * goal.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <atomic>
#include <optional>
#include <thread>

#include "QtTestSupport.h"
#include "TestDialog.h"
#include "platform/UdpSocket.h"
#include "qtview/DialogView.h"

namespace qtview_test {
namespace {

using QtHostTest = HostTest;

// Returns the first match or null. The visibility check matters because a closed window can stay
// in Qt's top-level list until it is deleted.
template <class W>
W* FindWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<W*>(widget); window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

TEST_F(QtHostTest, TimerSetAgainRestartsWithTheNewPeriodAndStopsWhenKilled) {
    TestDialog d(host);
    ASSERT_NE(host.Show(d), nullptr);
    int ticks = 0;
    // The handler kills its own timer at the third tick; a tick delivered after that would raise
    // the count to 4.
    d.onTimer = [&](int id) {
        if (id == 1 && ++ticks == 3) d.KillTimer(1);
    };
    // Ten minutes is far beyond SpinUntil's 5 s guard, so the wait can only succeed if the second
    // call replaced this period with 2 ms.
    d.SetTimer(1, 600000);
    d.SetTimer(1, 2);
    EXPECT_TRUE(SpinUntil([&] { return !host.IsTimerRunning(d, 1); }));
    EXPECT_EQ(ticks, 3);
}

TEST_F(QtHostTest, AWatchedSocketsDatagramsArriveThroughTheEventLoopUntilUnwatched) {
    platform::UdpSocket receiver;
    platform::UdpSocket sender;
    // Port 0 lets the system pick a free port; the sender learns the real one from
    // LocalEndpoint().
    ASSERT_TRUE(receiver.Open({platform::Ipv4(127, 0, 0, 1), 0}));
    ASSERT_TRUE(sender.Open({}));
    std::vector<std::uint8_t> taken;
    host.WatchSocket(receiver.Handle(), [&] {
        std::array<std::uint8_t, 16> buffer{};
        platform::Ipv4Endpoint from;
        // Each call takes one datagram. Only the received length is copied, so the unused rest of
        // the 16-byte buffer never reaches `taken`.
        if (const auto length = receiver.ReceiveFrom(buffer, from)) {
            taken.insert(taken.end(), buffer.begin(), buffer.begin() + *length);
        }
    });
    const std::vector<std::uint8_t> first{1, 2};
    const std::vector<std::uint8_t> second{3};
    ASSERT_TRUE(sender.SendTo(first, receiver.LocalEndpoint()));
    ASSERT_TRUE(sender.SendTo(second, receiver.LocalEndpoint()));
    // Two bytes plus one make three; comparing the contents afterwards also checks the order of
    // arrival.
    EXPECT_TRUE(SpinUntil([&] { return taken.size() == 3; }));
    EXPECT_EQ(taken, (std::vector<std::uint8_t>{1, 2, 3}));

    // The datagram sent after this call has 50 ms of event handling in which to arrive. Were the
    // handler still attached, `taken` would grow from 3 to 5 bytes.
    host.UnwatchSocket(receiver.Handle());
    ASSERT_TRUE(sender.SendTo(first, receiver.LocalEndpoint()));
    bool later = false;
    host.Post(
        nullptr, [&] { later = true; }, 50);
    ASSERT_TRUE(SpinUntil([&] { return later; }));
    EXPECT_EQ(taken.size(), 3U);
}

TEST_F(QtHostTest, EndingADialogDropsItsTimersAndPostedTasks) {
    TestDialog d(host);
    ASSERT_NE(host.Show(d), nullptr);
    int ticks = 0;
    d.onTimer = [&](int) { ++ticks; };
    d.SetTimer(1, 1);
    bool targetedRan = false;
    bool laterRan = false;
    // The loop has not run since the timer was set, so when the dialog ends below, both the timer
    // and this task are still pending. The task is dropped because it names `d` as its target.
    host.Post(
        &d, [&] { targetedRan = true; }, 0);
    d.EndDialog(kit::kIdOk);
    EXPECT_FALSE(host.IsTimerRunning(d, 1));
    // With no target, this task outlives the dialog. Its 3 ms delay is longer than the 1 ms timer
    // period, giving a surviving tick or task the chance to show itself first.
    host.Post(
        nullptr, [&] { laterRan = true; }, 3);
    ASSERT_TRUE(SpinUntil([&] { return laterRan; }));
    EXPECT_FALSE(targetedRan);
    EXPECT_EQ(ticks, 0);
}

TEST_F(QtHostTest, PostedTasksRunAfterTheCurrentHandlerInOrder) {
    std::vector<int> order;
    host.Post(
        nullptr, [&] { order.push_back(1); }, 0);
    host.Post(
        nullptr, [&] { order.push_back(2); }, 0);
    host.Pause(1);  // handles nothing meanwhile
    // Both tasks are already due, so an empty list shows that neither Post nor Pause runs them in
    // place.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(SpinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(QtHostTest, OtherThreadsSendAndPostToTheUiThread) {
    std::atomic<bool> sent{false};
    kit::LResult result = 0;
    bool sendOnUi = false;
    bool postOnUi = false;
    bool posted = false;
    std::thread worker([&] {
        EXPECT_FALSE(host.OnUiThread());
        // The worker gets back the value that the task returned on the UI thread, which must
        // therefore be handling events at this time.
        result = host.Send([&] {
            sendOnUi = host.OnUiThread();
            return kit::LResult{42};
        });
        host.Post(
            nullptr,
            [&] {
                postOnUi = host.OnUiThread();
                posted = true;
            },
            0);
        // This flag is atomic because the worker writes it while the UI thread polls it. `posted`
        // is written and read on the UI thread alone.
        sent = true;
    });
    ASSERT_TRUE(SpinUntil([&] { return sent && posted; }));
    // Joining is left until both tasks have run: an earlier join would block the very thread that
    // has to serve Send. After it, `result` can be read without a race.
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(sendOnUi);
    EXPECT_TRUE(postOnUi);
}

TEST_F(QtHostTest, BoxesTakeScriptedAnswersElseTheDefaultWhenNonInteractive) {
    host.SetInteractive(false);
    struct Case {
        std::optional<int> scripted;
        unsigned type;
        int answer;
    };
    // The first two cases queue an answer that differs from the default. The last two queue none
    // and get the affirmative button: Yes for Yes/No/Cancel, OK for OK/Cancel. The icon bits do
    // not affect the answer but stay in the recorded type.
    const Case cases[] = {
        {kit::kIdNo, kit::box::kYesNo, kit::kIdNo},
        {kit::kIdCancel, kit::box::kOkCancel, kit::kIdCancel},
        {std::nullopt, kit::box::kYesNoCancel | kit::box::kIconQuestion, kit::kIdYes},
        {std::nullopt, kit::box::kOkCancel | kit::box::kIconWarning, kit::kIdOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.scripted) host.answers().PushBox(*c.scripted);
        EXPECT_EQ(host.ShowMessageBox(nullptr, "文本", "", c.type), c.answer);
        const kit::BoxRecord& box = host.answers().Boxes().back();
        EXPECT_EQ(box.text, "文本");
        EXPECT_EQ(box.caption, kit::kDefaultCaption);
        EXPECT_EQ(box.type, c.type);
        EXPECT_EQ(box.answer, c.answer);
    }
    EXPECT_EQ(host.answers().Boxes().size(), std::size(cases));
}

TEST_F(QtHostTest, InteractiveBoxIsAMessageBoxOverItsOwnerWithChineseButtons) {
    TestDialog d(host);
    qtview::DialogView* view = host.Show(d);
    QStringList texts;
    QWidget* owner = nullptr;
    host.Post(
        nullptr,
        [&] {
            auto* box = FindWindow<QMessageBox>();
            ASSERT_NE(box, nullptr);
            owner = box->parentWidget();
            // The texts are gathered before any click, because a click closes the box.
            for (QAbstractButton* button : box->buttons()) texts.append(button->text());
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == "否") button->click();
            }
        },
        0);
    EXPECT_EQ(d.MessageBox("继续?", "", kit::box::kYesNoCancel | kit::box::kIconQuestion),
              kit::kIdNo);
    // Button order depends on the platform's style, so the texts are compared sorted by code
    // point.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"取消", "否", "是"}));
    EXPECT_EQ(owner, view);
    EXPECT_EQ(host.answers().Boxes().back().answer, kit::kIdNo);
}

TEST_F(QtHostTest, FileDialogsTakeScriptedAnswersElseCancelWhenNonInteractive) {
    host.SetInteractive(false);
    host.answers().PushFile("/tmp/a.bin");
    // An empty optional is a scripted cancel. The third call below finds the queue used up and
    // gets the same result by default.
    host.answers().PushFile(std::nullopt);
    const kit::FileDialogRequest request;
    EXPECT_EQ(host.ShowFileDialog(request), std::optional<std::string>("/tmp/a.bin"));
    EXPECT_EQ(host.ShowFileDialog(request), std::nullopt);
    EXPECT_EQ(host.ShowFileDialog(request), std::nullopt);
}

TEST_F(QtHostTest, InteractiveSaveDialogShowsQtFiltersAndAddsTheDefaultExtension) {
    const QTemporaryDir dir;
    QStringList filters;
    host.Post(
        nullptr,
        [&] {
            auto* dialog = FindWindow<QFileDialog>();
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            // The directory is set before the name, so "image" is resolved inside the temporary
            // directory.
            dialog->setDirectory(dir.path());
            dialog->selectFile("image");
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        0);
    kit::FileDialogRequest request;
    request.save = true;
    // Pairs of label and pattern are separated by bars and closed by a double bar. Two pairs give
    // two Qt filters, with `*.*` turned into `*`.
    request.filter = "程序文件 (*.BIN)|*.BIN|All Files (*.*)|*.*||";
    request.defaultExtension = "BIN";
    const std::optional<std::string> path = host.ShowFileDialog(request);
    EXPECT_EQ(filters, QStringList({"程序文件 (*.BIN)", "All Files (*)"}));
    EXPECT_EQ(path, dir.filePath("image.BIN").toStdString());
}

TEST_F(QtHostTest, ModalDialogRunsUntilATaskEndsIt) {
    TestDialog d(host);
    bool shownModal = false;
    // Posted before DoModal, which blocks; the task then runs in the dialog's own loop, and its
    // EndDialog value becomes DoModal's result.
    host.Post(
        nullptr,
        [&] {
            const qtview::DialogView* view = host.ViewOf(d);
            shownModal = view != nullptr && view->isVisible() && view->isModal();
            d.EndDialog(42);
        },
        0);
    EXPECT_EQ(d.DoModal(), 42);
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(host.ViewOf(d), nullptr);
}

TEST_F(QtHostTest, ClosingAModalWindowAsksTheDialog) {
    TestDialog d(host);
    d.refuseCancel = true;
    bool openAfterRefusal = false;
    host.Post(
        nullptr,
        [&] {
            qtview::DialogView* view = host.ViewOf(d);
            // close() reaches the dialog's OnCancel. While `refuseCancel` is set the window stays
            // open; the second close() goes through and ends DoModal with kIdCancel.
            view->close();
            openAfterRefusal = d.HasWindow() && view->isVisible();
            d.refuseCancel = false;
            view->close();
        },
        0);
    EXPECT_EQ(d.DoModal(), kit::kIdCancel);
    EXPECT_TRUE(openAfterRefusal);
}

TEST_F(QtHostTest, NestedModalDialogRunsWhileTheParentsTimerKeepsGoing) {
    TestDialog parent(host);
    TestDialog child(host, &parent);
    int ticks = 0;
    int childResult = 0;
    QWidget* parentView = nullptr;
    QWidget* childOwner = nullptr;
    parent.onTimer = [&](int) {
        // These ticks belong to the parent but are handled while the child's loop runs. The third
        // one ends the child with 7, which unblocks the parent's handler.
        if (++ticks == 3 && child.HasWindow()) {
            childOwner = host.ViewOf(child)->parentWidget();
            child.EndDialog(7);
        }
    };
    parent.onAction = [&] {
        parentView = host.ViewOf(parent);
        // The timer must be started before the child's DoModal, since nothing after that call runs
        // until the child has ended.
        parent.SetTimer(1, 1);
        // Bounds a broken nested loop; dropped once the child ends.
        host.Post(
            &child, [&] { child.EndDialog(-1); }, 5000);
        childResult = child.DoModal();
        parent.EndDialog(9);
    };
    // The click is delivered inside the parent's DoModal, so the child's loop is truly nested:
    // click, child opens, third tick, child returns 7, parent returns 9.
    host.Post(
        nullptr, [&] { dynamic_cast<QPushButton&>(*host.ViewOf(parent)->Widget(kAction)).click(); },
        0);
    EXPECT_EQ(parent.DoModal(), 9);
    EXPECT_EQ(childResult, 7);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(childOwner, parentView);
}

TEST_F(QtHostTest, ScriptedModalDialogsEndAsTheScriptLeavesThem) {
    TestDialog d(host);
    // Each pushed script serves one DoModal call. This one ticks the check box and presses OK, so
    // the call returns kIdOk.
    host.PushModal([](kit::Dialog& dialog) {
        dialog.UserClick(kCheck);
        dialog.UserClick(kit::kIdOk);
    });
    EXPECT_EQ(d.DoModal(), kit::kIdOk);
    EXPECT_EQ(d.Check(kCheck), 1);
    // This script leaves the dialog open, and the host then ends it as cancelled. kAction is the
    // sixteenth id counted from 1000, hence "command 1015".
    host.PushModal([](kit::Dialog& dialog) { dialog.UserClick(kAction); });
    EXPECT_EQ(d.DoModal(), kit::kIdCancel);
    EXPECT_EQ(d.events.back(), "command 1015");
}

TEST_F(QtHostTest, DialogEndedWhileInitialisingOpensNoWindow) {
    TestDialog d(host);
    // The hook runs for both calls below: DoModal returns the value 5, and Show has no view to
    // return.
    d.onInit = [&] { d.EndDialog(5); };
    EXPECT_EQ(d.DoModal(), 5);
    EXPECT_EQ(host.Show(d), nullptr);
}

}  // namespace
}  // namespace qtview_test
