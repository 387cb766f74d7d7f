/*
 * Exercises a dialog through TestDialog on a virtual host: user input, changes made by code, list
 * and radio state, messages, closing, and custom models attached to controls. Handlers append to
 * the dialog's event list, so a test compares that list to see which notifications were sent and
 * in what order. Posted messages and timers wait until the test runs the host; clicks, edits and
 * sent messages take effect at once.
 */
#include <gtest/gtest.h>

#include "TestDialog.h"
#include "kit/VirtualHost.h"

namespace {

using kittest::TestDialog;

class DialogTest : public ::testing::Test {
  protected:
    // Declared before the dialog, which takes it in its constructor and is destroyed before it.
    kit::VirtualHost host;
    TestDialog dialog{host};
    void SetUp() override { dialog.Create(); }
};

TEST_F(DialogTest, CreateShowsTheFields) {
    EXPECT_EQ(dialog.Text(kittest::kNumber), "7");
    EXPECT_EQ(dialog.Text(kittest::kSigned), "-3");
    EXPECT_EQ(dialog.Selection(kittest::kList), 1);
    EXPECT_EQ(dialog.Title(), "测试");
    // An id that no control has throws instead of yielding a null control.
    EXPECT_THROW(dialog.control(4242), std::out_of_range);
}

TEST_F(DialogTest, UserInputRunsTheHandlersAndRespectsDisabledAndHidden) {
    EXPECT_TRUE(dialog.UserClick(kittest::kCheck));
    EXPECT_TRUE(dialog.UserClick(kittest::kButton));
    EXPECT_TRUE(dialog.UserSelect(kittest::kList, 2));
    EXPECT_TRUE(dialog.UserEdit(kittest::kEdit, "abc"));
    EXPECT_FALSE(dialog.UserClick(kittest::kDisabledButton));
    EXPECT_FALSE(dialog.UserClick(kittest::kHiddenButton));
    // The list has items 0 to 2, so index 3 is refused and adds no event below.
    EXPECT_FALSE(dialog.UserSelect(kittest::kList, 3));
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"check 1", "button", "select 2", "edit abc"}));
}

TEST_F(DialogTest, CodeChangesNotifyOnlyWhereWindowsDoes) {
    // An edit's text set by code tells the dialog; a list selection or a check set by code
    // does not.
    dialog.SetText(kittest::kEdit, "x");
    dialog.Select(kittest::kList, 0);
    dialog.SetCheck(kittest::kCheck, 1);
    dialog.SetText(kittest::kEdit, "x");  // unchanged: no notification
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"edit x"}));
}

TEST_F(DialogTest, ATransferNotifiesNoHandler) {
    dialog.text = "shown by a transfer";
    // False copies members to controls. The edit's text changes here as it does with SetText, yet
    // its change handler stays quiet.
    EXPECT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(dialog.Text(kittest::kEdit), "shown by a transfer");
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DialogTest, RadioButtonsAreExclusiveWithinTheirGroup) {
    // The group style on A and C makes two groups, {A, B} and {C}. Clicking B therefore clears A
    // and leaves C checked.
    dialog.UserClick(kittest::kRadioC);
    dialog.UserClick(kittest::kRadioA);
    dialog.UserClick(kittest::kRadioB);
    EXPECT_EQ(dialog.Check(kittest::kRadioA), 0);
    EXPECT_EQ(dialog.Check(kittest::kRadioB), 1);
    EXPECT_EQ(dialog.Check(kittest::kRadioC), 1);  // a group of its own
}

TEST_F(DialogTest, ListItemsKeepTheSelectionOnTheSameItem) {
    dialog.Select(kittest::kList, 1);
    // Item 1 is selected, and deleting item 0 moves it to index 0. The second deletion removes the
    // selected item itself, which leaves -1. One item remains, so the new one gets index 1.
    dialog.DeleteItem(kittest::kList, 0);
    EXPECT_EQ(dialog.SelectedText(kittest::kList), "二");
    dialog.DeleteItem(kittest::kList, 0);
    EXPECT_EQ(dialog.Selection(kittest::kList), -1);
    EXPECT_EQ(dialog.AddItem(kittest::kList, "四"), 1);
    // An index past the end clears the selection.
    dialog.Select(kittest::kList, 5);
    EXPECT_EQ(dialog.Selection(kittest::kList), -1);
}

TEST_F(DialogTest, EndDialogStopsTimersAndDropsPostedMessages) {
    dialog.SetTimer(1, 100);
    dialog.PostMessage(kit::kWmUser + 50, 1, 2);
    // Both the timer, due at 100, and the message are still outstanding here, so advancing to 1000
    // would deliver them if closing did not cancel them.
    dialog.EndDialog(kit::kIdOk);
    host.Advance(1000);
    EXPECT_TRUE(dialog.timers.empty());
    EXPECT_TRUE(dialog.events.empty());
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.Result(), kit::kIdOk);
    EXPECT_FALSE(dialog.UserClick(kittest::kButton));
}

TEST_F(DialogTest, MessagesAreDispatchedSynchronouslyOrLater) {
    // The handler returns the sum of its arguments, 3 + 4 = 7, so the result proves it ran before
    // SendMessage returned.
    EXPECT_EQ(dialog.SendMessage(kit::kWmUser + 50, 3, 4), 7);
    dialog.PostMessage(kit::kWmUser + 50, 5, 6);
    EXPECT_EQ(dialog.events.size(), 1U);
    host.RunPending();
    EXPECT_EQ(dialog.events.back(), "message 5 6");
    EXPECT_EQ(dialog.SendMessage(kit::kWmUser + 99), 0);  // no handler
}

TEST_F(DialogTest, OkTransfersAndEndsOnlyWhenTheFieldsAreValid) {
    // The bad number makes the transfer fail, which keeps the window open and leaves one box; the
    // corrected text then lets OK close it.
    dialog.UserEdit(kittest::kNumber, "12x");
    dialog.UserOk();
    EXPECT_TRUE(dialog.HasWindow());
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, kit::kNotAnUnsigned);
    dialog.UserEdit(kittest::kNumber, " 12 ");
    dialog.UserOk();
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.number, 12U);
    EXPECT_EQ(dialog.Result(), kit::kIdOk);
}

class Lamp : public kit::CustomModel {
  public:
    void Toggle() {
        on = !on;
        Repaint();
    }
    bool on = false;
};

class CountingObserver : public kit::DialogObserver {
  public:
    void ControlChanged(const kit::Control& c) override { changed.push_back(c.id); }
    void TitleChanged(const std::string&) override {}
    std::vector<int> changed;
};

TEST_F(DialogTest, AttachedModelsAskTheViewToRepaintTheirControl) {
    CountingObserver observer;
    dialog.SetObserver(&observer);
    auto lamp = std::make_shared<Lamp>();
    dialog.AttachCustom(kittest::kEdit, lamp);
    lamp->Toggle();
    // Toggle accounts for one of the two reports; the other comes from attaching the model.
    EXPECT_EQ(observer.changed, (std::vector<int>{kittest::kEdit, kittest::kEdit}));
    EXPECT_EQ(dialog.CustomAs<Lamp>(kittest::kEdit), lamp.get());
    EXPECT_EQ(dialog.CustomAs<Lamp>(kittest::kButton), nullptr);
    // The observer is a local and dies before the fixture's dialog, so it must be detached first.
    dialog.SetObserver(nullptr);
}

}  // namespace
