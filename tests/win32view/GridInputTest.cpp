// What the person's Win32 input means to a property grid, without a screen.

#include <gtest/gtest.h>

#include <vector>

#include "widgets/GridLayout.h"
#include "win32view/GridInput.h"

namespace {

using widgets::Property::GridKey;
using widgets::Property::GridLayout;
using widgets::Property::GridSection;

TEST(GridInputTest, KeysAndCharactersMapToGridKeysOnceEach) {
    struct KeyCase {
        WPARAM key;
        std::optional<GridKey> expected;
    };
    const std::vector<KeyCase> keys = {
        {VK_UP, GridKey::Up},       {VK_DOWN, GridKey::Down},    {VK_LEFT, GridKey::Left},
        {VK_RIGHT, GridKey::Right}, {VK_PRIOR, GridKey::PageUp}, {VK_NEXT, GridKey::PageDown},
        {VK_RETURN, GridKey::Edit}, {VK_F2, GridKey::Edit},      {VK_ESCAPE, std::nullopt},
        {VK_TAB, std::nullopt},     {VK_SPACE, std::nullopt},    {VK_ADD, std::nullopt},
        {'A', std::nullopt},
    };
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(win32view::GridKeyOfVirtualKey(c.key), c.expected);
    }
    // Space and the operators arrive as characters (from the main keys and the keypad alike);
    // their key presses are left alone above so that no key acts twice.
    struct CharCase {
        wchar_t character;
        std::optional<GridKey> expected;
    };
    const std::vector<CharCase> characters = {
        {L' ', GridKey::Toggle},   {L'+', GridKey::Plus},   {L'-', GridKey::Minus},
        {L'*', GridKey::Multiply}, {L'/', GridKey::Divide}, {L'\r', std::nullopt},
        {L'a', std::nullopt},      {L'中', std::nullopt},
    };
    for (const CharCase& c : characters) {
        SCOPED_TRACE(static_cast<int>(c.character));
        EXPECT_EQ(win32view::GridKeyOfChar(c.character), c.expected);
    }
}

// 20 rows of 10 pixels in a window 50 high: 5 rows a page, first rows 0 to 15.
TEST(GridInputTest, ScrollBarRequestsAskForFirstRowsTheLayoutKeepsInRange) {
    GridSection section;
    section.id = 0;
    section.name = "S";
    for (int i = 0; i < 19; ++i) {
        widgets::Property::GridItem item;
        item.id = i;
        item.name = std::to_string(i);
        section.items.push_back(item);
    }
    GridLayout layout;
    layout.SetMetrics({200, 50, 10, 16});
    layout.Build({section});
    ASSERT_EQ(layout.RowCount(), 20);
    ASSERT_EQ(layout.PageRows(), 5);
    ASSERT_EQ(layout.MaxFirstRow(), 15);
    layout.ScrollTo(3);
    struct Case {
        int code;
        int thumb;
        std::optional<int> asked;
        int shown;  // the first row once the layout took the request
    };
    const std::vector<Case> cases = {
        {SB_LINEUP, 0, 2, 2},   {SB_LINEDOWN, 0, 4, 4},      {SB_PAGEUP, 0, -2, 0},
        {SB_PAGEDOWN, 0, 8, 8}, {SB_THUMBTRACK, 11, 11, 11}, {SB_THUMBPOSITION, 15, 15, 15},
        {SB_TOP, 9, 0, 0},      {SB_BOTTOM, 0, 15, 15},      {SB_ENDSCROLL, 9, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        layout.ScrollTo(3);
        const std::optional<int> asked = win32view::ScrolledFirstRow(c.code, c.thumb, layout);
        EXPECT_EQ(asked, c.asked);
        if (asked) layout.ScrollTo(*asked);
        EXPECT_EQ(layout.FirstRow(), c.shown);
    }
    layout.ScrollTo(14);
    layout.ScrollTo(*win32view::ScrolledFirstRow(SB_PAGEDOWN, 0, layout));
    EXPECT_EQ(layout.FirstRow(), 15);
}

// The grid keeps arrows and characters from the dialog; Enter only while an item has the focus
// (else it presses the default button); Escape always reaches the dialog's Cancel.
TEST(GridInputTest, TheDialogGetsEnterOnlyWhenNoItemHasTheFocus) {
    const UINT always = DLGC_WANTARROWS | DLGC_WANTCHARS;
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    MSG escape = enter;
    escape.wParam = VK_ESCAPE;
    EXPECT_EQ(win32view::GridDialogCode(&enter, true), always | DLGC_WANTMESSAGE);
    EXPECT_EQ(win32view::GridDialogCode(&enter, false), always);
    EXPECT_EQ(win32view::GridDialogCode(&escape, true), always);
    EXPECT_EQ(win32view::GridDialogCode(nullptr, true), always);
}

}  // namespace
