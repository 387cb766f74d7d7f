/*
 * Exercises a property grid through clicks, keys and wheel turns, and checks its values, focus,
 * layout, editor requests and messages to the parent. The fixture fixes the metrics, so a row
 * number can be turned into a client point. When an item needs an editor from the view, the grid
 * issues an EditorRequest, and the test answers it with CommitEdit, CommitList, CommitDialog or
 * CancelEditor. Stores made that way notify the parent, while SetItemValue changes a value
 * silently. Rows count section titles as well as items, so row 1 is usually the item with id 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "widgets/PropertyGrid.h"
#include "widgets/TextDialog.h"

namespace {

using namespace widgets::Property;

constexpr int kGridId = 1360;
constexpr int kRow = 16;  // row height of the fixture's metrics

// A parent that records the grid's notifications in order.
class ParentDialog final : public kit::Dialog {
  public:
    explicit ParentDialog(kit::Host& host) : Dialog(host, Template()) {
        AddMessageRoutes(*this, {{GRIDN_ITEMCHANGED, &ParentDialog::OnChanged},
                                 {GRIDN_SELCHANGED, &ParentDialog::OnSelected},
                                 {GRIDN_ITEMREFUSED, &ParentDialog::OnRefused}});
    }
    std::vector<std::string> events;

  private:
    // Static because it supplies the argument of the base constructor, at a time when the object's
    // own members do not exist yet.
    static kit::DialogTemplate Template() {
        kit::DialogTemplate t;
        t.controls = {
            kit::MakeCustom(kGridId, CPropertyGrid::kClassName, {7, 7, 300, 300}),
            kit::MakeControl(kit::kIdCancel, kit::ControlKind::Button, "取消", {257, 309, 50, 14})};
        return t;
    }
    kit::LResult OnChanged(kit::WParam w, kit::LParam) {
        events.push_back("changed " + std::to_string(w));
        return 0;
    }
    // w is the item's id and l points to the refused text. Building the string copies the text, so
    // the log does not depend on how long the grid keeps it.
    kit::LResult OnRefused(kit::WParam w, kit::LParam l) {
        events.push_back("refused " + std::to_string(w) + " " + reinterpret_cast<const char*>(l));
        return 0;
    }
    // Here w is a pointer to the name and not an id, and l tells a section (0) from an item.
    kit::LResult OnSelected(kit::WParam w, kit::LParam l) {
        events.push_back(std::string(l == 0 ? "section " : "item ") +
                         reinterpret_cast<const char*>(w));
        return 0;
    }
};

class PropertyGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = std::make_unique<ParentDialog>(host);
        parent->Create();
        grid = std::make_shared<CPropertyGrid>(*parent);
        parent->AttachCustom(kGridId, grid);
        // The client area is 200 wide and ten rows high. The split starts at 100, which puts x 60
        // in the name cell and x 150 in the value cell. The scroll bar takes 16 from the right
        // once there are more than ten rows.
        grid->SetMetrics({200, 10 * kRow, kRow, 16});
        grid->SetEditorHandler([this](const EditorRequest& r) { opened.push_back(r); });
    }

    // Client point in the middle of a row's name or value cell.
    void ClickName(int row) { Click(60, row); }
    void ClickValue(int row) { Click(150, row); }
    void Click(int x, int row) {
        // Rows count from the top of the contents, not of the page. With FirstRow at 3, row 5 is
        // the third one visible and its middle is at y 2 * 16 + 8 = 40.
        const int y = (row - grid->Layout().FirstRow()) * kRow + kRow / 2;
        grid->MouseDown(x, y);
        grid->MouseUp(x, y);
    }
    // Sends the double click alone, with no MouseDown or MouseUp before it, so the tests first
    // click the row to focus it.
    void DoubleClickValue(int row) {
        const int y = (row - grid->Layout().FirstRow()) * kRow + kRow / 2;
        grid->DoubleClick(150, y);
    }

    // Declared first so that it is destroyed last, after the dialog that was built on it.
    kit::VirtualHost host;
    std::unique_ptr<ParentDialog> parent;
    std::shared_ptr<CPropertyGrid> grid;
    std::vector<EditorRequest> opened;
};

TEST_F(PropertyGridTest, IdsComeFromTwoCountersAndNamesAreUniquePerSection) {
    const int a = grid->AddSection("A");
    const int b = grid->AddSection("B");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Item ids run through the whole grid and do not start again in each section: x in A gets 0
    // and x in B gets 1. The duplicate refused in between uses up no id.
    EXPECT_EQ(grid->AddIntegerItem(a, "x", 1), 0);
    EXPECT_EQ(grid->AddIntegerItem(a, "x", 2), -1);  // same name, same section
    EXPECT_EQ(grid->AddIntegerItem(b, "x", 3), 1);   // same name elsewhere
    EXPECT_EQ(grid->AddBoolItem(7, "y", true), -1);  // no such section
    // The last argument is the section to insert before. The new section still takes the next id,
    // 2, although it now stands first, so an id says nothing about position. No section has id 99,
    // so the one added with it goes to the end.
    EXPECT_EQ(grid->AddSection("before A", false, a), 2);
    EXPECT_EQ(grid->Sections().front().name, "before A");
    EXPECT_EQ(grid->AddSection("last", false, 99), 3);
    EXPECT_EQ(grid->Sections().back().name, "last");

    // Both counters start again at 0, so an id kept from before the reset may name a different
    // section or item afterwards.
    grid->ResetContents();
    EXPECT_TRUE(grid->Sections().empty());
    EXPECT_EQ(grid->AddSection("again"), 0);
    EXPECT_EQ(grid->AddTextItem(0, "t", "v", false), 0);
}

TEST_F(PropertyGridTest, EveryKindShowsItsValue) {
    const int s = grid->AddSection("S");
    // The item's kind decides which field of an ItemValue is shown, so each value here fills in
    // just the field its kind reads.
    ItemValue colour;
    colour.colour = Rgb(10, 20, 30);
    ItemValue font;
    font.font.faceName = "宋体";
    // At 96 units to the inch a height of 12 is 12 * 72 / 96 = 9 points, which is the 9pt expected
    // below.
    font.font.height = -12;
    ItemValue date;
    date.date = {2026, 3, 4, 5, 6, 7};
    ItemValue real;
    real.real = 2.5;
    struct Case {
        ItemKind kind;
        ItemValue value;
        std::vector<std::string> options;
        std::string shown;
    };
    // The options mean something else for each kind: a suffix for String, a number format for
    // Integer and Double, the choices for Combo, a pattern for Date. A Combo index outside its
    // choices, such as 5 or -1 with two of them, shows as empty text. In a Text a carriage return
    // with its line feed shows as one "?", while a line feed by itself is kept.
    const std::vector<Case> cases = {
        {ItemKind::String, ItemValue::OfText("12"), {" ms"}, "12 ms"},
        {ItemKind::Text, ItemValue::OfText("a\r\nb\nc"), {}, "a?b\nc"},
        {ItemKind::Integer, ItemValue::OfInteger(-42), {"%d"}, "-42"},
        {ItemKind::Integer, ItemValue::OfInteger(255), {"0x%04X"}, "0x00FF"},
        {ItemKind::Double, real, {}, "2.5"},
        {ItemKind::Double, real, {"%.3f V"}, "2.500 V"},
        {ItemKind::Combo, ItemValue::OfInteger(1), {"a", "b"}, "b"},
        {ItemKind::Combo, ItemValue::OfInteger(5), {"a", "b"}, ""},
        {ItemKind::Combo, ItemValue::OfInteger(-1), {"a", "b"}, ""},
        {ItemKind::Bool, ItemValue::OfBool(true), {}, "True"},
        {ItemKind::Bool, ItemValue::OfBool(false), {}, "False"},
        {ItemKind::Date, date, {}, "2026-03-04"},
        {ItemKind::Date, date, {"dd.MM.yy"}, "04.03.26"},
        {ItemKind::DateTime, date, {}, "2026-03-04 05:06:07"},
        {ItemKind::File, ItemValue::OfText("/tmp/a.bin"), {"*.bin"}, "/tmp/a.bin"},
        {ItemKind::Folder, ItemValue::OfText("/tmp"), {}, "/tmp"},
        {ItemKind::Color, colour, {}, "10; 20; 30"},
        {ItemKind::Font, font, {}, "宋体; 9pt"},
        {ItemKind::IPAddress, ItemValue::OfInteger(0x0100A8C0), {}, "192.168.0.1"},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(n);
        // The number keeps the names apart, since a second item of the same name in this section
        // would be refused with -1.
        const int id = grid->AddItem(s, c.kind, "item" + std::to_string(n), c.value, true, false);
        ASSERT_GE(id, 0);
        grid->SetItemOptions(id, c.options);
        EXPECT_EQ(grid->ValueText(id), c.shown);
    }
}

TEST_F(PropertyGridTest, UndefinedValuesAndKindsDecideWhatGettersAndSettersDo) {
    const int s = grid->AddSection("S");
    // The last argument makes the item start out undefined, so the 7 passed with it cannot be read
    // back.
    const int number = grid->AddIntegerItem(s, "n", 7, "", true, true);
    const int flag = grid->AddBoolItem(s, "b", true);
    const int text = grid->AddTextItem(s, "t", "x", true);
    GridTexts texts = grid->Texts();
    texts.undefinedText = "?";
    grid->SetTexts(texts);

    // Starts from 99 to show that a failed read leaves the caller's variable untouched.
    std::int32_t value = 99;
    EXPECT_FALSE(grid->GetItemValue(number, value));
    EXPECT_EQ(value, 99);
    EXPECT_EQ(grid->ValueText(number), "?");
    // Storing a value also ends the undefined state, so the same read now succeeds.
    EXPECT_TRUE(grid->SetItemValue(number, 12));
    EXPECT_TRUE(grid->GetItemValue(number, value));
    EXPECT_EQ(value, 12);

    bool b = false;
    EXPECT_FALSE(grid->GetItemValue(number, b));  // kind does not match
    // Setters do not convert: a number is not taken for a Bool, nor the text "12" for an Integer.
    EXPECT_FALSE(grid->SetItemValue(flag, 3));
    EXPECT_FALSE(grid->SetItemValue(number, "12"));
    EXPECT_FALSE(grid->SetItemValue(42, 1));  // no such item
    EXPECT_TRUE(grid->SetItemValue(text, "y"));
    std::string t;
    EXPECT_TRUE(grid->GetItemValue(text, t));
    EXPECT_EQ(t, "y");
    EXPECT_TRUE(parent->events.empty());  // setters never notify
}

TEST_F(PropertyGridTest, ParentsCaptionsBecomeTheDialogCaptions) {
    // The parent has a Cancel button captioned 取消 but no OK button, so one caption is taken from
    // the parent and the other keeps its default.
    EXPECT_EQ(grid->Texts().okCaption, "OK");
    EXPECT_EQ(grid->Texts().cancelCaption, "取消");
}

TEST_F(PropertyGridTest, ClickingFocusesAndOpensOnlyEditableItems) {
    const int s = grid->AddSection("S");
    const int shown = grid->AddTextItem(s, "只读", "1", false);
    const int number = grid->AddIntegerItem(s, "数", 5);
    (void)shown;

    // Row 0 is the section's title, so the items start at row 1.
    ClickValue(1);  // the read-only item
    EXPECT_EQ(grid->FocusItem(), shown);
    EXPECT_FALSE(grid->ShowsButton());
    EXPECT_TRUE(opened.empty());

    ClickName(2);  // focus only
    EXPECT_EQ(grid->FocusItem(), number);
    EXPECT_TRUE(opened.empty());
    ClickValue(2);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].kind, EditorKind::InPlaceText);
    EXPECT_EQ(opened[0].text, "5");

    grid->CommitEdit("12");
    std::int32_t value = 0;
    EXPECT_TRUE(grid->GetItemValue(number, value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(grid->Editor().has_value());
    // The click on the value of 数 finds the item already focused and adds no second "item 数".
    EXPECT_EQ(parent->events, (std::vector<std::string>{"item 只读", "item 数", "changed 1"}));

    // An emptied text box changes nothing and tells nobody; the starting text put back (Escape)
    // is still a store that notifies.
    parent->events.clear();
    ClickValue(2);
    grid->CommitEdit("");
    EXPECT_TRUE(grid->GetItemValue(number, value));
    EXPECT_EQ(value, 12);
    ClickValue(2);
    grid->CommitEdit(opened.back().text);
    EXPECT_EQ(parent->events, (std::vector<std::string>{"changed 1"}));

    // Without focusing read-only items, the click clears the focus.
    GridFlags flags = grid->Flags();
    flags.focusReadOnly = false;
    grid->SetFlags(flags);
    ClickName(1);
    EXPECT_EQ(grid->FocusItem(), -1);
}

// A text that is not a whole number, or one outside the item's range, is never cut down to
// something that fits: the item keeps its value and the parent hears of the refusal.
TEST_F(PropertyGridTest, IntegerEntriesAreTakenWholeOrRefused) {
    const int s = grid->AddSection("S");
    const int word = grid->AddIntegerItem(s, "word", 7);
    ASSERT_TRUE(grid->SetItemRange(word, 0, 65535));
    const int any = grid->AddIntegerItem(s, "any", 7);
    struct Case {
        int row;
        int item;
        std::string text;
        std::int32_t expected;  // 7: refused
    };
    // Blanks around a number and one leading plus are accepted, so " +12 " gives 12, while a
    // second sign or trailing letters spoil the whole text. 4294967297 is 2^32 + 1 and would turn
    // into 1 if it were cut to 32 bits, so it has to be refused before any narrowing.
    const std::vector<Case> cases = {
        {1, word, "65535", 65535}, {1, word, " +12 ", 12},    {1, word, "0", 0},
        {1, word, "70000", 7},     {1, word, "-1", 7},        {1, word, "abc", 7},
        {1, word, "12x", 7},       {1, word, "+-3", 7},       {2, any, "-2147483648", -2147483648},
        {2, any, "2147483648", 7}, {2, any, "4294967297", 7}, {2, any, "99999999999999999999", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts 7 back before each case, so a 7 afterwards means a refusal. A case that expects 7
        // to be accepted would therefore be misread.
        grid->SetItemValue(c.item, std::int32_t{7});
        parent->events.clear();
        ClickValue(c.row);
        grid->CommitEdit(c.text);
        std::int32_t value = -1;
        EXPECT_TRUE(grid->GetItemValue(c.item, value));
        EXPECT_EQ(value, c.expected);
        EXPECT_FALSE(grid->Editor().has_value());
        const std::string event = c.expected == 7
                                      ? "refused " + std::to_string(c.item) + " " + c.text
                                      : "changed " + std::to_string(c.item);
        // The click can log a change of selection before the commit logs its own event, so only
        // the last event is compared.
        EXPECT_EQ(parent->events.back(), event);
    }
    // A script's entry is refused the same way.
    EXPECT_FALSE(grid->UserSetItem(word, "70000"));
    EXPECT_EQ(grid->ValueText(word), "7");
    // A range whose low end is above its high end is turned down, and so is a range for a Bool.
    EXPECT_FALSE(grid->SetItemRange(word, 5, 4));
    EXPECT_FALSE(grid->SetItemRange(grid->AddBoolItem(s, "b", false), 0, 1));
}

TEST_F(PropertyGridTest, ChangesAreMeasuredAgainstTheMarkedValues) {
    const int s = grid->AddSection("S");
    const int number = grid->AddIntegerItem(s, "n", 0, {}, true, true);
    const int flag = grid->AddBoolItem(s, "b", false, true, true);
    // Both items were added undefined and still are, so neither differs from its start.
    EXPECT_FALSE(grid->HasChanges());
    // Values read from a module become the ones changes are measured against.
    grid->SetItemValue(number, std::int32_t{5});
    grid->SetItemValue(flag, true);
    EXPECT_TRUE(grid->HasChanges());
    // From here on 5 and True are the values that later ones are compared with.
    grid->MarkAllUnchanged();
    EXPECT_FALSE(grid->HasChanges());

    EXPECT_TRUE(grid->UserSetItem(number, "6"));
    EXPECT_TRUE(grid->FindItem(number)->Changed());
    EXPECT_FALSE(grid->FindItem(flag)->Changed());
    // A snapshot with number at 6 and flag still True. Made the baseline later, it clears only the
    // change it contains: number equals its 6, but flag has become False in the meantime and still
    // counts as changed. An edit made while values are being sent is thus not lost from sight.
    const std::vector<ItemState> sent = grid->Values();
    EXPECT_TRUE(grid->UserSetItem(flag, "False"));  // changed after the values were taken
    grid->SetBaseline(sent);
    EXPECT_FALSE(grid->FindItem(number)->Changed());
    EXPECT_TRUE(grid->FindItem(flag)->Changed());
    // Changed compares values and does not remember edits, so entering the marked value again is
    // enough to clear it.
    EXPECT_TRUE(grid->UserSetItem(flag, "True"));  // back to the marked value
    EXPECT_FALSE(grid->HasChanges());
}

TEST_F(PropertyGridTest, ListsCommitTheirLineAndDoubleClicksStepTheValue) {
    const int s = grid->AddSection("S");
    const int combo = grid->AddComboItem(s, "c", {"a", "b", "c"}, 1);
    const int flag = grid->AddBoolItem(s, "b", true);
    const int empty = grid->AddComboItem(s, "e", {}, 0);
    const int outside = grid->AddComboItem(s, "o", {"a", "b"}, 5);

    ClickValue(1);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].kind, EditorKind::List);
    EXPECT_EQ(opened[0].lines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(opened[0].line, 1);
    EXPECT_TRUE(grid->ShowsButton());
    // The item stores the index of the line and not its text, so 2 stands for "c".
    grid->CommitList(2);
    std::int32_t index = 0;
    EXPECT_TRUE(grid->GetItemValue(combo, index));
    EXPECT_EQ(index, 2);

    DoubleClickValue(1);  // wraps after the last choice
    EXPECT_TRUE(grid->GetItemValue(combo, index));
    EXPECT_EQ(index, 0);

    ClickValue(2);
    EXPECT_EQ(opened.back().lines, (std::vector<std::string>{"True", "False"}));
    EXPECT_EQ(opened.back().line, 0);
    grid->CommitList(1);
    bool value = true;
    EXPECT_TRUE(grid->GetItemValue(flag, value));
    EXPECT_FALSE(value);
    DoubleClickValue(2);
    EXPECT_TRUE(grid->GetItemValue(flag, value));
    EXPECT_TRUE(value);

    ClickValue(3);
    grid->CancelEditor();  // lost focus: nothing changes
    parent->events.clear();
    // With no choices there is nothing to step to, so nothing is stored and the parent gets no
    // message.
    DoubleClickValue(3);
    EXPECT_TRUE(parent->events.empty());
    EXPECT_TRUE(grid->GetItemValue(empty, index));
    EXPECT_EQ(index, 0);

    ClickName(4);
    DoubleClickValue(4);  // 5 of 2 choices steps to 0
    EXPECT_TRUE(grid->GetItemValue(outside, index));
    EXPECT_EQ(index, 0);
}

TEST_F(PropertyGridTest, SectionsCollapseByMouseAndKeys) {
    const int a = grid->AddSection("A");
    grid->AddIntegerItem(a, "a1", 0);
    grid->AddTextItem(a, "a2", "", false);
    const int b = grid->AddSection("B");
    grid->AddIntegerItem(b, "b1", 0);
    // Two titles and three items make five rows. Collapsing A hides two of them and leaves 3, and
    // collapsing both sections leaves only the 2 titles.
    EXPECT_EQ(grid->Layout().RowCount(), 5);

    Click(3, 0);  // the expand box
    EXPECT_EQ(grid->Layout().RowCount(), 3);
    EXPECT_EQ(grid->FocusSection(), a);
    grid->Key(GridKey::Right);  // expands the collapsed focused section
    EXPECT_EQ(grid->Layout().RowCount(), 5);
    // On a section that is already open, Right moves to its first item, a1. Down then reaches a2,
    // and two Ups lead back to the title of A.
    grid->Key(GridKey::Right);
    grid->Key(GridKey::Down);
    EXPECT_EQ(grid->FocusItem(), 1);  // the read-only item
    grid->Key(GridKey::Up);
    grid->Key(GridKey::Up);
    EXPECT_EQ(grid->FocusSection(), a);
    grid->Key(GridKey::Left);  // collapses
    EXPECT_EQ(grid->Layout().RowCount(), 3);
    grid->Key(GridKey::Plus);
    EXPECT_EQ(grid->Layout().RowCount(), 5);
    // Divide collapses every section and Multiply expands every one, whereas Left and Plus above
    // acted on the focused section A.
    grid->Key(GridKey::Divide);
    EXPECT_EQ(grid->Layout().RowCount(), 2);
    grid->Key(GridKey::Multiply);
    EXPECT_EQ(grid->Layout().RowCount(), 5);

    // Without focusing read-only items, Down skips them.
    GridFlags flags = grid->Flags();
    flags.focusReadOnly = false;
    grid->SetFlags(flags);
    ClickName(1);
    grid->Key(GridKey::Down);
    EXPECT_EQ(grid->FocusSection(), b);

    parent->events.clear();
    // Row 3 is the title of B, as A, a1 and a2 take rows 0 to 2. The double click then hides b1,
    // which leaves 4 of the 5 rows.
    ClickName(3);
    DoubleClickValue(3);  // a focused section title toggles
    EXPECT_EQ(parent->events, (std::vector<std::string>{"section B"}));
    EXPECT_EQ(grid->Layout().RowCount(), 4);
}

TEST_F(PropertyGridTest, SplitDragsAndWheelScrollsThreeRowsPerNotch) {
    const int s = grid->AddSection("S");
    for (int i = 0; i < 30; ++i) grid->AddIntegerItem(s, "n" + std::to_string(i), i);
    // The split starts at half of the width of 200. With 31 rows on a page of ten the scroll bar
    // is needed, and the value cell ends at 200 - 16 = 184.
    EXPECT_EQ(grid->Layout().Split(), 100);
    EXPECT_TRUE(grid->Layout().ScrollBarShown());
    EXPECT_EQ(grid->Layout().ValueRight(), 184);

    // x 101 is one off the split at 100 and still grabs it. The split ends up where the button is
    // released, 140, and not at the last move, 130.
    grid->MouseDown(101, kRow + 3);
    EXPECT_TRUE(grid->DraggingSplit());
    grid->MouseMove(130, kRow + 3);
    grid->MouseUp(140, kRow + 3);
    EXPECT_EQ(grid->Layout().Split(), 140);

    // A negative turn scrolls down. A notch is 120 for three rows, so 40 units make a row. Ten
    // notches more would lead from row 3 to 33 but stop at 31 - 10 = 21, and 240 upwards goes back
    // six rows to 15.
    grid->Wheel(-120);
    EXPECT_EQ(grid->Layout().FirstRow(), 3);
    grid->Wheel(-1200);
    EXPECT_EQ(grid->Layout().FirstRow(), 21);  // 31 rows, 10 fit
    grid->Wheel(240);
    EXPECT_EQ(grid->Layout().FirstRow(), 15);
    // Parts of a notch add up: 30 + 30 make a line with 20 carried, 20 + 30 another with 10.
    grid->Wheel(-30);
    EXPECT_EQ(grid->Layout().FirstRow(), 15);
    grid->Wheel(-30);
    EXPECT_EQ(grid->Layout().FirstRow(), 16);
    grid->Wheel(-30);
    EXPECT_EQ(grid->Layout().FirstRow(), 17);
    // 120 in eighths back: with the 10 still carried, two lines.
    for (int i = 0; i < 8; ++i) grid->Wheel(15);
    EXPECT_EQ(grid->Layout().FirstRow(), 15);

    // The focus moving below the page scrolls it into view.
    grid->ScrollTo(0);
    // Row 9 is the last of the ten visible rows, so moving to row 10 shifts the page by one.
    ClickName(9);
    grid->Key(GridKey::Down);
    EXPECT_EQ(grid->Layout().FirstRow(), 1);
}

TEST_F(PropertyGridTest, KeysOpenEditorsTypeIntoThemAndToggle) {
    const int s = grid->AddSection("S");
    const int number = grid->AddIntegerItem(s, "n", 5);
    const int flag = grid->AddBoolItem(s, "b", false);
    const int combo = grid->AddComboItem(s, "c", {"a", "b"}, 0);
    const int fixed = grid->AddIntegerItem(s, "r", 1, {}, false);

    EXPECT_FALSE(grid->Key(GridKey::Edit));  // nothing focused: the dialog's Enter
    ClickName(1);
    EXPECT_TRUE(grid->Key(GridKey::Edit));
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.back().text, "5");
    grid->CancelEditor();
    EXPECT_TRUE(grid->TypeText("-"));  // typing starts the box with the character typed
    EXPECT_EQ(opened.back().kind, EditorKind::InPlaceText);
    EXPECT_EQ(opened.back().text, "-");
    grid->CommitEdit("-3");
    EXPECT_EQ(grid->ValueText(number), "-3");
    EXPECT_FALSE(grid->Key(GridKey::Toggle));  // Space does nothing to a number

    ClickName(2);
    // A Bool has no text box to start, so a typed character is left unhandled. Its value changes
    // through Toggle or its list.
    EXPECT_FALSE(grid->TypeText("x"));
    EXPECT_TRUE(grid->Key(GridKey::Toggle));
    EXPECT_EQ(grid->ValueText(flag), "True");
    EXPECT_TRUE(grid->Key(GridKey::Edit));
    EXPECT_EQ(opened.back().kind, EditorKind::List);
    grid->CancelEditor();

    ClickName(3);
    // Toggle does not step a Combo, even one with just two choices.
    EXPECT_FALSE(grid->Key(GridKey::Toggle));
    EXPECT_EQ(grid->ValueText(combo), "a");
    ClickName(4);
    // Earlier editors are already in the list, so the check for the read-only item is that its
    // length does not grow.
    const std::size_t before = opened.size();
    EXPECT_FALSE(grid->Key(GridKey::Edit));
    EXPECT_FALSE(grid->TypeText("1"));
    EXPECT_EQ(opened.size(), before);
    EXPECT_EQ(grid->FocusItem(), fixed);
}

// With the text box open, a key that moves the focus first closes the box (the view's closer
// commits its text), so that the value goes to the item the box was open on.
TEST_F(PropertyGridTest, MovingTheFocusClosesAnOpenEditorOnItsItem) {
    const int s = grid->AddSection("S");
    for (int i = 0; i < 30; ++i) grid->AddIntegerItem(s, "n" + std::to_string(i), i);
    std::string boxText;
    // Stands in for the view's text box. It has to commit while the editor still belongs to the
    // old item, or the text would end up on the item the focus moves to. boxText is captured by
    // reference, so the text set in the loop is the one committed.
    grid->SetEditorCloser([&] { grid->CommitEdit(boxText); });
    for (const GridKey key : {GridKey::Down, GridKey::Up, GridKey::PageDown, GridKey::PageUp}) {
        SCOPED_TRACE(static_cast<int>(key));
        // From row 5 there are rows to go to both above and below, so each of the four keys really
        // moves the focus.
        ClickName(5);
        const int first = grid->FocusItem();
        ClickValue(5);
        ASSERT_TRUE(grid->Editor().has_value());
        boxText = "100";
        grid->Key(key);
        EXPECT_FALSE(grid->Editor().has_value());
        EXPECT_EQ(grid->ValueText(first), "100");
        EXPECT_NE(grid->FocusItem(), first);
        // Clears the 100, because the next key works on the same item and would otherwise pass on
        // the value left by this one.
        grid->SetItemValue(first, std::int32_t{0});
    }
    ClickName(1);
    // Row 1 holds item 0, so nine rows down is row 10, which holds item 9.
    grid->Key(GridKey::PageDown);  // a page of 10 rows: 9 down
    EXPECT_EQ(grid->FocusItem(), 9);
}

TEST_F(PropertyGridTest, FontSizesSurviveTheTripThroughPoints) {
    // Heights such as -11, which is 8.25 points, do not fall on whole points, yet the way back
    // must give exactly the height it started from, with its minus sign.
    for (const int height : {-1, -11, -12, -13, -16, -21, -100}) {
        SCOPED_TRACE(height);
        FontValue font;
        font.height = height;
        EXPECT_EQ(FontHeight(FontPoints(font)), height);
    }
    EXPECT_EQ(FontHeight(12), -16);
}

TEST_F(PropertyGridTest, DialogKindsOpenTheirDialogsAndStoreOnOk) {
    const int s = grid->AddSection("S");
    const int text = grid->AddTextItem(s, "说明", "a\r\nb", true);
    const int file =
        grid->AddItem(s, ItemKind::File, "文件", ItemValue::OfText("old"), true, false);
    const int colour = grid->AddItem(s, ItemKind::Color, "颜色", {}, true, false);

    // The Text dialog holds the value with its line breaks.
    std::string seen;
    // Queued before the double click, because the dialog opens, is answered and closes within that
    // call.
    host.PushModal([&seen](kit::Dialog& d) {
        seen = d.Text(kTextDialogEdit);
        d.SetText(kTextDialogEdit, "new");
        d.UserClick(kit::kIdOk);
    });
    ClickName(1);
    DoubleClickValue(1);
    EXPECT_EQ(seen, "a\r\nb");
    std::string value;
    EXPECT_TRUE(grid->GetItemValue(text, value));
    EXPECT_EQ(value, "new");

    // The file dialog: cancelled changes nothing, a path is stored.
    host.answers().PushFile(std::nullopt);
    ClickName(2);
    // Four rows need no scroll bar, so the value cell reaches 200 and x 192 lies inside it. With a
    // scroll bar the cell would end at 184 and this point would miss the button.
    Click(192, 2);  // the "..." button at the right end of the value cell
    EXPECT_TRUE(grid->GetItemValue(file, value));
    EXPECT_EQ(value, "old");
    // The answer has to be waiting before the click that opens the dialog. The earlier nullopt
    // stood for Cancel.
    host.answers().PushFile("/tmp/new.bin");
    Click(192, 2);
    EXPECT_TRUE(grid->GetItemValue(file, value));
    EXPECT_EQ(value, "/tmp/new.bin");

    // The colour dialog is the view's: asked for, answered through CommitDialog.
    ClickName(3);
    DoubleClickValue(3);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().kind, EditorKind::ColorDialog);
    // Only the colour is filled in, as that is the field a Color item reads.
    ItemValue picked;
    picked.colour = Rgb(1, 2, 3);
    grid->CommitDialog(picked);
    EXPECT_EQ(grid->ValueText(colour), "1; 2; 3");
    EXPECT_EQ(parent->events.back(), "changed " + std::to_string(colour));
}

// A view whose address editor is a plain text box: the dotted text is taken whole or not at all.
TEST_F(PropertyGridTest, AnAddressTypedAsTextIsTakenWholeOrLeftAlone) {
    const int s = grid->AddSection("S");
    // The first octet is in the lowest byte. From the low end 0x0100A8C0 reads C0, A8, 00, 01,
    // which is 192.168.0.1.
    const int ip =
        grid->AddItem(s, ItemKind::IPAddress, "ip", ItemValue::OfInteger(0x0100A8C0), true, false);
    struct Case {
        std::string text;
        std::string shown;
    };
    // One part above 255, a missing part, a dot at the end and an empty text each leave the old
    // address in place as a whole.
    const std::vector<Case> cases = {
        {"10.0.0.2", "10.0.0.2"},  {"10.0.0.256", "192.168.0.1"},
        {"10.0.0", "192.168.0.1"}, {"10.0.0.2.", "192.168.0.1"},
        {"", "192.168.0.1"},       {"255.255.255.255", "255.255.255.255"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid->SetItemValue(ip, std::int32_t{0x0100A8C0});
        ClickValue(1);
        ASSERT_TRUE(grid->Editor().has_value());
        grid->CommitEdit(c.text);
        EXPECT_EQ(grid->ValueText(ip), c.shown);
        // The editor closes after a refused text as well, so the next case can open it again with
        // a click.
        EXPECT_FALSE(grid->Editor().has_value());
    }
}

TEST_F(PropertyGridTest, UserSetItemEntersTextThroughTheEditor) {
    const int s = grid->AddSection("S");
    const int number = grid->AddIntegerItem(s, "n", 0);
    const int combo = grid->AddComboItem(s, "c", {"甲", "乙"}, 0);
    const int fixed = grid->AddTextItem(s, "t", "", false);
    const int ip = grid->AddItem(s, ItemKind::IPAddress, "ip", {}, true, false);
    EXPECT_TRUE(grid->UserSetItem(number, "42"));
    // For a Combo the text must match one of the choices.
    EXPECT_TRUE(grid->UserSetItem(combo, "乙"));
    EXPECT_FALSE(grid->UserSetItem(combo, "丙"));
    // The item is read-only, so the entry is refused although its kind would take any text.
    EXPECT_FALSE(grid->UserSetItem(fixed, "x"));
    EXPECT_TRUE(grid->UserSetItem(ip, "10.0.0.2"));
    EXPECT_FALSE(grid->UserSetItem(ip, "10.0.0.256"));
    // For the Combo and the address a bad entry followed the good one, so these checks also show
    // that a refusal leaves the stored value alone.
    EXPECT_EQ(grid->ValueText(number), "42");
    EXPECT_EQ(grid->ValueText(combo), "乙");
    EXPECT_EQ(grid->ValueText(ip), "10.0.0.2");
}

}  // namespace
