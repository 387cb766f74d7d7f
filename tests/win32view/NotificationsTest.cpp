/*
 * Checks how Win32 control notification codes map to the program's own input kinds. One table test
 * feeds single codes per control kind. The drop-down tests play whole message sequences through
 * RunSteps, because there the result depends on what came before: one DropDownState is handed to
 * MapNotification at each step and carries the memory from message to message.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "win32view/Notifications.h"

namespace {

using kit::ControlKind;
using win32view::ControlInput;
using win32view::DropDownState;
using win32view::MapNotification;

TEST(NotificationsTest, EachKindListensToItsOwnCodes) {
    struct Case {
        ControlKind kind;
        unsigned code;
        ControlInput input;
    };
    const Case cases[] = {
        {ControlKind::Button, BN_CLICKED, ControlInput::Click},
        {ControlKind::CheckBox, BN_CLICKED, ControlInput::Click},
        {ControlKind::Radio, BN_CLICKED, ControlInput::Click},
        {ControlKind::Edit, EN_CHANGE, ControlInput::Edit},
        {ControlKind::RichEdit, EN_CHANGE, ControlInput::Edit},
        {ControlKind::ListBox, LBN_SELCHANGE, ControlInput::Select},
        // Codes that share values across classes mean nothing to the other kinds.
        {ControlKind::Edit, EN_SETFOCUS, ControlInput::None},
        {ControlKind::Button, BN_SETFOCUS, ControlInput::None},
        {ControlKind::ListBox, LBN_DBLCLK, ControlInput::None},
        {ControlKind::Static, STN_CLICKED, ControlInput::None},
        {ControlKind::GroupBox, BN_CLICKED, ControlInput::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << static_cast<int>(c.kind) << " code " << c.code);
        // A fresh state for each row, so that no row can depend on the ones before it.
        DropDownState lists;
        EXPECT_EQ(MapNotification(c.kind, 7, c.code, false, lists), c.input);
    }
}

// One message to a drop-down and the input it must give. sameItem is what the caller tells the
// mapping about the selection: true when the item has not changed.
struct Step {
    unsigned code;
    bool sameItem;
    ControlInput input;
};

void RunSteps(const std::vector<Step>& steps) {
    // Shared by all steps of one sequence. A new state per step would lose the open list and the
    // choice already reported.
    DropDownState lists;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_EQ(
            MapNotification(ControlKind::DropDown, 5, steps[i].code, steps[i].sameItem, lists),
            steps[i].input);
    }
}

// The system may send CBN_SELENDOK before or after CBN_SELCHANGE; each choice counts once.
TEST(NotificationsTest, ADropDownReportsEachChoiceOnceInEitherOrder) {
    // CBN_SELCHANGE reports the new item, so the CBN_SELENDOK after it must stay silent although
    // the list is still open.
    RunSteps({{CBN_DROPDOWN, true, ControlInput::DropDown},
              {CBN_SELCHANGE, false, ControlInput::Select},
              {CBN_SELENDOK, true, ControlInput::None},
              {CBN_CLOSEUP, true, ControlInput::None}});
    // Here CBN_SELENDOK comes first with a changed item. It gives None and leaves the report to
    // CBN_SELCHANGE, which counts even after CBN_CLOSEUP.
    RunSteps({{CBN_DROPDOWN, true, ControlInput::DropDown},
              {CBN_SELENDOK, false, ControlInput::None},
              {CBN_CLOSEUP, false, ControlInput::None},
              {CBN_SELCHANGE, false, ControlInput::Select}});
}

TEST(NotificationsTest, ChoosingTheSameItemAgainIsAChoiceAndClosingWithoutOneIsNot) {
    // With the item unchanged there is no CBN_SELCHANGE to wait for, so CBN_SELENDOK itself is the
    // choice.
    RunSteps({{CBN_DROPDOWN, true, ControlInput::DropDown},
              {CBN_SELENDOK, true, ControlInput::Select},
              {CBN_CLOSEUP, true, ControlInput::None}});
    // A cancelled opening reports nothing, and it must leave no trace that would swallow the later
    // keyboard change.
    RunSteps({{CBN_DROPDOWN, true, ControlInput::DropDown},
              {CBN_SELENDCANCEL, true, ControlInput::None},
              {CBN_CLOSEUP, true, ControlInput::None},
              // The arrow keys with the list closed change the item.
              {CBN_SELCHANGE, false, ControlInput::Select},
              // A CBN_SELENDOK outside an opening is no choice of its own.
              {CBN_SELENDOK, true, ControlInput::None}});
}

}  // namespace
