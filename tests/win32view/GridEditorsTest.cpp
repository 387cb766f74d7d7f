// The property grid's editors, driven by window messages: the month calendar under the row and
// the modal dialogs, answered by a hook as a person would. scripts/test-windows gives Wine its
// window-less display driver, so the windows exist without a screen.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

#include "kit/Dialog.h"
#include "kit/VirtualHost.h"
#include "widgets/PropertyGrid.h"
#include "win32view/GridDialogEditors.h"
#include "win32view/GridEditors.h"

namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::DateTimeValue;
using widgets::Property::EditorRequest;
using widgets::Property::GridKey;
using widgets::Property::ItemKind;
using widgets::Property::ItemValue;

constexpr int kGridId = 1360;
// Row height in pixels, shared by the grid's metrics, the window's height and the click position
// in Edit, so the three must change together.
constexpr int kRow = 16;

// Gives the grid model a dialog to belong to. It lives on the virtual host, so the only real
// windows are the fixture's view and whatever the editors open.
class ParentDialog final : public kit::Dialog {
  public:
    explicit ParentDialog(kit::Host& host) : Dialog(host, Template()) {}

  private:
    static kit::DialogTemplate Template() {
        kit::DialogTemplate t;
        t.controls = {kit::MakeCustom(kGridId, CPropertyGrid::kClassName, {7, 7, 300, 300})};
        return t;
    }
};

// What the person does in the next modal dialog, once it is active.
std::function<void(HWND)> nextAnswer;

// Runs on the test's own thread when a window is about to be activated, which is the one chance to
// act while a modal dialog blocks the test body. Each answer serves one activation; with none set,
// activations pass through untouched.
LRESULT CALLBACK AnswerHook(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE && nextAnswer) {
        // The answer is taken out and the global cleared before the call, so that a further
        // activation during the answer cannot run it twice. The explicit null is needed because a
        // moved-from std::function is not guaranteed to be empty.
        const auto answer = std::move(nextAnswer);
        nextAnswer = nullptr;
        answer(reinterpret_cast<HWND>(w));
    }
    return CallNextHookEx(nullptr, code, w, l);
}

// Compares the calendar day only; the weekday and time fields of a SYSTEMTIME are ignored.
bool SameDate(const SYSTEMTIME& t, int year, int month, int day) {
    return t.wYear == year && t.wMonth == month && t.wDay == day;
}

class GridEditorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registers the month calendar and date picker window classes, which must exist before an
        // editor can create such a control.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        parent = std::make_unique<ParentDialog>(host);
        parent->Create();
        grid = std::make_shared<CPropertyGrid>(*parent);
        parent->AttachCustom(kGridId, grid);
        grid->SetMetrics({200, 10 * kRow, kRow, 16});
        // A real window for the editors to attach to, as high as the ten rows given to the grid. A
        // plain STATIC is enough, since the tests feed input to the grid and the editors directly.
        view = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 10 * kRow,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(view, nullptr) << "no window: Wine needs its display driver";
        // Called from inside grid->Key, so an in-place editor is already stored in `editor` when
        // Edit returns, while a modal dialog has been answered and closed by then.
        grid->SetEditorHandler([this](const EditorRequest& r) {
            editor = win32view::OpenGridEditor(view, *parent, grid, r);
        });
        hook = SetWindowsHookExW(WH_CBT, &AnswerHook, nullptr, GetCurrentThreadId());
        section = grid->AddSection("S");
    }
    // The hook goes first so that closing windows triggers no answer. The global answer is cleared
    // because it may hold references to a finished test's locals, and the editor is released
    // before the window it sits on is destroyed.
    void TearDown() override {
        UnhookWindowsHookEx(hook);
        nextAnswer = nullptr;
        editor.reset();
        DestroyWindow(view);
    }

    // Focuses the item in `row` (the section is row 0) and opens its editor as Enter does.
    void Edit(int row) {
        // The middle of the row: row 1 gives 16 + 8 = 24. The click has to come before the key,
        // because the Edit key acts on the focused item.
        const int y = row * kRow + kRow / 2;
        grid->MouseDown(60, y);
        grid->MouseUp(60, y);
        ASSERT_TRUE(grid->Key(GridKey::Edit));
    }
    // Looks the item up afresh on each call; the id must be one that AddItem returned, as the
    // result is dereferenced unchecked.
    const ItemValue& Value(int id) { return grid->FindItem(id)->value; }

    // Declared first because the dialog is built on it: members are destroyed in reverse order, so
    // the host outlasts the dialog, the grid and the editor.
    kit::VirtualHost host;
    std::unique_ptr<ParentDialog> parent;
    std::shared_ptr<CPropertyGrid> grid;
    std::unique_ptr<win32view::GridEditor> editor;
    HWND view = nullptr;
    HHOOK hook = nullptr;
    int section = -1;
};

TEST_F(GridEditorsTest, CalendarShowsTheDateAndCommitsThePickedDayKeepingTheTime) {
    ItemValue start;
    // A leap day with a distinctive time. The calendar has no time part, so 13:14:15 has to
    // survive from the item's own value.
    start.date = {2024, 2, 29, 13, 14, 15};
    const int id = grid->AddItem(section, ItemKind::Date, "日期", start, true, false);

    Edit(1);
    HWND calendar = FindWindowExW(view, nullptr, MONTHCAL_CLASSW, nullptr);
    ASSERT_NE(calendar, nullptr);
    SYSTEMTIME shown{};
    SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_TRUE(SameDate(shown, 2024, 2, 29));

    // Moved to another day, then Escape: nothing changes and the editor is closed.
    SYSTEMTIME other{};
    other.wYear = 2025;
    other.wMonth = 3;
    other.wDay = 1;
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&other));
    SendMessageW(calendar, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(grid->Editor().has_value());
    EXPECT_EQ(Value(id).date.year, 2024);

    // Enter commits the day shown.
    Edit(1);
    // Looked up again, since each opening has its own editor and the earlier handle belonged to
    // the one Escape closed.
    calendar = FindWindowExW(view, nullptr, MONTHCAL_CLASSW, nullptr);
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&other));
    SendMessageW(calendar, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(grid->Editor().has_value());
    const DateTimeValue entered = Value(id).date;
    EXPECT_EQ(std::vector<int>({entered.year, entered.month, entered.day, entered.hour,
                                entered.minute, entered.second}),
              std::vector<int>({2025, 3, 1, 13, 14, 15}));

    // A day picked with the mouse arrives as the calendar's notification to the grid window.
    Edit(1);
    calendar = FindWindowExW(view, nullptr, MONTHCAL_CLASSW, nullptr);
    // Only the date fields are filled and the hour stays 0, so the 13 expected below can only come
    // from the item.
    NMSELCHANGE picked{};
    picked.nmhdr.hwndFrom = calendar;
    picked.nmhdr.code = MCN_SELECT;
    picked.stSelStart.wYear = 2026;
    picked.stSelStart.wMonth = 12;
    picked.stSelStart.wDay = 16;
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->Notify(picked.nmhdr).has_value());
    EXPECT_EQ(Value(id).date.day, 16);
    EXPECT_EQ(Value(id).date.month, 12);
    EXPECT_EQ(Value(id).date.hour, 13);
}

TEST_F(GridEditorsTest, DateTimeDialogStartsAtTheValueAndCommitsOnlyOnOk) {
    ItemValue start;
    start.date = {2024, 2, 29, 13, 14, 15};
    const int id = grid->AddItem(section, ItemKind::DateTime, "时间", start, true, false);
    SYSTEMTIME shownDate{};
    SYSTEMTIME shownTime{};
    // Records what both pickers show before overwriting them, then ends the dialog with `command`.
    // Passing `date` as the starting child makes the second search find the next picker, so this
    // relies on the date picker coming before the time picker.
    const auto setBoth = [&](HWND dialog, int command) {
        HWND date = FindWindowExW(dialog, nullptr, DATETIMEPICK_CLASSW, nullptr);
        HWND time = FindWindowExW(dialog, date, DATETIMEPICK_CLASSW, nullptr);
        SendMessageW(date, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shownDate));
        SendMessageW(time, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shownTime));
        SYSTEMTIME next = win32view::SystemTimeOf({2030, 7, 4, 1, 2, 3});
        SendMessageW(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&next));
        next = win32view::SystemTimeOf({1999, 1, 1, 22, 33, 44});  // only its time counts
        SendMessageW(time, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&next));
        // Posted rather than sent: the hook is still inside the activation, and the command then
        // waits for the dialog's own message loop.
        PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(command), 0);
    };

    // Must be set before Edit, which does not return until the dialog has closed.
    nextAnswer = [&](HWND dialog) { setBoth(dialog, IDCANCEL); };
    Edit(1);
    EXPECT_TRUE(SameDate(shownDate, 2024, 2, 29));
    EXPECT_EQ(std::vector<int>({shownTime.wHour, shownTime.wMinute, shownTime.wSecond}),
              std::vector<int>({13, 14, 15}));
    EXPECT_FALSE(grid->Editor().has_value());
    EXPECT_EQ(Value(id).date.year, 2024);

    nextAnswer = [&](HWND dialog) { setBoth(dialog, IDOK); };
    Edit(1);
    const DateTimeValue entered = Value(id).date;
    // The date comes from the first picker and the time from the second, so 1999-01-01 leaves no
    // trace in the result.
    EXPECT_EQ(std::vector<int>({entered.year, entered.month, entered.day, entered.hour,
                                entered.minute, entered.second}),
              std::vector<int>({2030, 7, 4, 22, 33, 44}));
}

// An undefined colour item gets a value only through OK: the colour the dialog started from.
TEST_F(GridEditorsTest, ColourDialogCommitsItsColourOnOkAndNothingOnCancel) {
    ItemValue start;
    start.colour = widgets::Property::Rgb(10, 20, 200);
    // The last argument adds the item as undefined though it already carries a colour. The colour
    // is the same before and after OK, so the undefined flag is what tells a commit from a cancel.
    const int id = grid->AddItem(section, ItemKind::Color, "颜色", start, true, true);

    nextAnswer = [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); };
    Edit(1);
    EXPECT_TRUE(grid->FindItem(id)->undefined);
    EXPECT_FALSE(grid->Editor().has_value());

    nextAnswer = [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); };
    Edit(1);
    EXPECT_FALSE(grid->FindItem(id)->undefined);
    EXPECT_EQ(Value(id).colour, widgets::Property::Rgb(10, 20, 200));
}

// The folder browser opens at the item's folder: an undefined item gets it only through OK.
TEST_F(GridEditorsTest, FolderBrowserStartsAtTheItemsFolderAndCommitsOnlyOnOk) {
    const int id = grid->AddItem(section, ItemKind::Folder, "目录",
                                 ItemValue::OfText("C:\\windows"), true, true);

    nextAnswer = [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); };
    Edit(1);
    EXPECT_FALSE(grid->Editor().has_value());
    EXPECT_TRUE(grid->FindItem(id)->undefined);

    nextAnswer = [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); };
    Edit(1);
    EXPECT_FALSE(grid->Editor().has_value());
    EXPECT_FALSE(grid->FindItem(id)->undefined);
    // The browser may hand the path back in the folder's on-disk spelling, so either
    // capitalisation passes.
    EXPECT_TRUE(Value(id).text == "C:\\windows" || Value(id).text == "C:\\Windows")
        << Value(id).text;
}

// The four-field entry over an address item: typing replaces the selected field and a dot moves
// on; Enter commits the address it holds, Escape leaves the item as it was.
TEST_F(GridEditorsTest, AddressEntryCommitsTheTypedAddressOnEnterAndNothingOnEscape) {
    const int id = grid->AddItem(section, ItemKind::IPAddress, "地址",
                                 ItemValue::OfInteger(0x0100A8C0), true, false);  // 192.168.0.1
    // Sends every character, dots included, to one window, which divides them among its four
    // fields itself.
    const auto type = [](HWND window, const wchar_t* text) {
        for (; *text != L'\0'; ++text) SendMessageW(window, WM_CHAR, *text, 0);
    };
    // Finds the entry by keyboard focus, which it is expected to take on opening; focus still on
    // the view, or nowhere, gives null.
    const auto entry = [this] { return GetFocus() != view ? GetFocus() : nullptr; };

    Edit(1);
    HWND field = entry();
    ASSERT_NE(field, nullptr);
    type(field, L"10.0.0.7");
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(grid->Editor().has_value());
    // The first field is the lowest byte: 10 is 0x0A at the bottom and 7 is 0x07 at the top,
    // giving 0x0700000A.
    EXPECT_EQ(Value(id).integer, 0x0700000A);

    Edit(1);
    field = entry();
    ASSERT_NE(field, nullptr);
    type(field, L"99");
    SendMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(grid->Editor().has_value());
    EXPECT_EQ(Value(id).integer, 0x0700000A);
}

// Converts each font to a LOGFONTW and back. The samples cover a non-Latin face name, all style
// flags on and off, and an empty name with height 0, which must come back as they are and not be
// replaced by defaults.
TEST(GridDialogEditorsTest, FontValuesPassThroughTheSystemFontUnchanged) {
    const std::vector<widgets::Property::FontValue> fonts = {
        {"宋体", -16, 400, false, false, false},
        {"Arial", -21, 700, true, true, true},
        {"", 0, 400, false, false, false},
    };
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.faceName);
        const widgets::Property::FontValue back =
            win32view::FontValueOf(win32view::LogFontOf(font));
        EXPECT_EQ(back.faceName, font.faceName);
        EXPECT_EQ(back.height, font.height);
        EXPECT_EQ(back.weight, font.weight);
        EXPECT_EQ(std::vector<bool>({back.italic, back.underline, back.strikeOut}),
                  std::vector<bool>({font.italic, font.underline, font.strikeOut}));
    }
    // A face name longer than the system's field ends at the field, never runs past it.
    const LOGFONTW longFace = win32view::LogFontOf({std::string(40, 'a'), -16, 400});
    // The field holds 32 characters including the terminator, so 40 letters are cut to 31.
    // Building the string from the array reads up to the terminator, so this checks that one is
    // present too.
    EXPECT_EQ(std::wstring(longFace.lfFaceName).size(), 31u);
}

}  // namespace
