/*
 * Runs the grid editors that need a modal dialog (date and time, folder, colour, font) and reports
 * the outcome to the grid. RunGridDialogEditor finds the item, and AskItemValue opens the dialog
 * for the requested kind and puts the answer into a copy of the item's value. A value goes to
 * CommitDialog and an empty optional to CancelEditor, so each request ends in one of the two.
 * Three dialogs come from the system; the date and time one is built here from a template in
 * memory, with its data in a DateTimeAsk that lives on the caller's stack while the dialog is
 * open.
 */
#include "win32view/GridDialogEditors.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kit/Dialog.h"
#include "win32view/Text.h"
#include "win32view/Win32Host.h"

namespace win32view {
namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::DateTimeValue;
using widgets::Property::EditorKind;
using widgets::Property::GridItem;
using widgets::Property::ItemValue;

// These ids must differ from IDOK (1) and IDCANCEL (2), which DateTimeProc uses to recognise the
// buttons.
constexpr int kDatePicker = 100;
constexpr int kTimePicker = 101;

// What the date-and-time dialog shows and, after OK, what the person chose.
struct DateTimeAsk {
    // Starts as the item's date and is overwritten on OK alone, so Cancel leaves it as it was.
    DateTimeValue value;
    std::wstring dateLabel;
    std::wstring timeLabel;
    std::wstring ok;
    std::wstring cancel;
    // Borrowed from the owner window, which goes on owning it; nothing here deletes it.
    HFONT font = nullptr;
};

// The rectangle is in the dialog's client coordinates. For a child window the menu argument of
// CreateWindowExW carries the control id, hence the cast.
HWND AddChild(HWND dialog, const wchar_t* className, const std::wstring& text, DWORD style, int id,
              const RECT& r, HFONT font) {
    HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

int TextHeight(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // The whole layout is built from this height. The lower limit keeps the columns and buttons
    // usable if the metrics could not be read and stayed 0.
    return std::max(static_cast<int>(metrics.tmHeight), 8);
}

// Two columns, the date and the time, each with its label above and its button below; the
// window is sized to them and centred over its owner.
void LayOutDateTime(HWND dialog, const DateTimeAsk& ask) {
    // With h = 16 the margin is 16, a column 152 wide, the pickers start at 38 and the buttons at
    // 80. The columns begin at 16 and 184, and the client area comes to 352 by 124.
    const int h = TextHeight(dialog, ask.font);
    const int margin = h;
    const int column = 8 * h + 24;
    const int pickerTop = margin + h + 6;
    const int buttonTop = pickerTop + h + 10 + margin;
    const int buttonWidth = 5 * h;
    // Children are made column by column, and Tab follows that order: date picker, OK, time
    // picker, Cancel.
    for (int i = 0; i < 2; ++i) {
        const int left = margin + i * (column + margin);
        const bool date = i == 0;
        AddChild(dialog, L"STATIC", date ? ask.dateLabel : ask.timeLabel, SS_LEFT, -1,
                 {left, margin, left + column, margin + h + 2}, ask.font);
        HWND picker = AddChild(dialog, DATETIMEPICK_CLASSW, L"",
                               WS_TABSTOP | (date ? DTS_SHORTDATEFORMAT : DTS_TIMEFORMAT),
                               date ? kDatePicker : kTimePicker,
                               {left, pickerTop, left + column, pickerTop + h + 10}, ask.font);
        // Replaces the time format of the person's locale with a 24-hour one that shows seconds.
        if (!date) SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH:mm:ss"));
        SYSTEMTIME shown = SystemTimeOf(ask.value);
        // Both pickers receive the full value, though each shows just its own half; DateTimeProc
        // puts the halves together again.
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
        AddChild(dialog, L"BUTTON", date ? ask.ok : ask.cancel,
                 WS_TABSTOP | (date ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), date ? IDOK : IDCANCEL,
                 {left, buttonTop, left + buttonWidth, buttonTop + h + 12}, ask.font);
    }
    RECT frame{0, 0, margin + 2 * (column + margin), buttonTop + h + 12 + margin};
    // The styles are read back from the window because the system may add to those in the
    // template, and the frame must be computed for what the window really has.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    RECT owner{};
    GetWindowRect(GetWindow(dialog, GW_OWNER) ? GetWindow(dialog, GW_OWNER) : GetDesktopWindow(),
                  &owner);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Half the sum of the edges less the size centres the window: an owner from 100 to 900 and a
    // width of 400 give (1000 - 400) / 2 = 300.
    SetWindowPos(dialog, nullptr, (owner.left + owner.right - width) / 2,
                 (owner.top + owner.bottom - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The template lists no controls, so the system had none to choose for the focus. It can be
    // set only now that the picker exists.
    SetFocus(GetDlgItem(dialog, kDatePicker));
}

INT_PTR CALLBACK DateTimeProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        // The lParam is the DateTimeAsk given to DialogBoxIndirectParamW. It is stored because
        // later messages do not carry it, and OK needs it to return the choice.
        SetWindowLongPtrW(dialog, DWLP_USER, l);
        LayOutDateTime(dialog, *reinterpret_cast<const DateTimeAsk*>(l));
        return FALSE;  // the focus is set
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(w);
    if (id == IDOK) {
        auto* ask = reinterpret_cast<DateTimeAsk*>(GetWindowLongPtrW(dialog, DWLP_USER));
        SYSTEMTIME date{};
        SYSTEMTIME time{};
        SendDlgItemMessageW(dialog, kDatePicker, DTM_GETSYSTEMTIME, 0,
                            reinterpret_cast<LPARAM>(&date));
        SendDlgItemMessageW(dialog, kTimePicker, DTM_GETSYSTEMTIME, 0,
                            reinterpret_cast<LPARAM>(&time));
        // The day comes from one picker and the time from the other: 5 March 10:00:00 and a time
        // picker at 14:30:15 give 5 March 14:30:15. The date part of the time picker is ignored.
        date.wHour = time.wHour;
        date.wMinute = time.wMinute;
        date.wSecond = time.wSecond;
        ask->value = DateTimeOf(date);
    }
    // Esc and the close box arrive as IDCANCEL as well. On OK the value is already stored, because
    // AskDateTime reads it as soon as the dialog ends.
    if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
    return id == IDOK || id == IDCANCEL;
}

// The date-and-time dialog over `owner`: a date picker and a time picker under their labels,
// OK and Cancel with the grid's captions.
std::optional<DateTimeValue> AskDateTime(HWND owner, HFONT font, const CPropertyGrid& grid,
                                         const GridItem& item) {
    DateTimeAsk ask{item.value.date,
                    Wide(grid.Texts().dateLabel),
                    Wide(grid.Texts().timeLabel),
                    Wide(grid.Texts().okCaption),
                    Wide(grid.Texts().cancelCaption),
                    font};
    // An in-memory template without controls (they are made at WM_INITDIALOG): the header,
    // no menu, the standard class, the title.
    const std::wstring title = Wide(item.name);
    // Room for the header, the title and three more words: menu, class and the title's closing
    // zero. A title of 5 characters takes 18 + 16 = 34 bytes, and 34 / 4 + 1 gives 9 DWORDs. The
    // DWORD elements provide the alignment the template needs.
    std::vector<DWORD> memory(
        (sizeof(DLGTEMPLATE) + (title.size() + 3) * sizeof(WCHAR)) / sizeof(DWORD) + 1);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(memory.data());
    header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    auto* words = reinterpret_cast<WORD*>(header + 1);
    words[0] = 0;
    words[1] = 0;
    // No terminator is copied, since the vector starts as zeros. The same zeros give the header a
    // control count of 0.
    std::copy(title.begin(), title.end(), reinterpret_cast<wchar_t*>(words + 2));
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), header, owner,
                                                   &DateTimeProc, reinterpret_cast<LPARAM>(&ask));
    // A dialog that could not be opened returns something other than IDOK too, and so counts as
    // cancelled.
    if (answer != IDOK) return std::nullopt;
    return ask.value;
}

// Starts the folder browser at the item's path.
int CALLBACK BrowseProc(HWND window, UINT message, LPARAM, LPARAM start) {
    // TRUE says that the last argument is a path string and not an item id list. AskFolder keeps
    // that string alive until the browser closes.
    if (message == BFFM_INITIALIZED) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

std::optional<std::string> AskFolder(HWND owner, const GridItem& item) {
    const std::wstring title =
        Wide(item.Option().empty() ? std::string("Choose a directory") : item.Option());
    const std::wstring start = Wide(item.value.text);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = &BrowseProc;
    browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    // The browser is a shell object: COM on this thread while it is open.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    std::array<wchar_t, MAX_PATH> path{};
    // The list is null when the person cancels, and the conversion fails for items without a file
    // system path. Both end as no answer.
    const bool ok = chosen != nullptr && SHGetPathFromIDListW(chosen, path.data()) != FALSE;
    // The id list belongs to the caller. Freeing null is allowed, so the cancelled case needs no
    // test.
    CoTaskMemFree(chosen);
    // Each successful CoInitializeEx needs its counterpart, even when COM was already running on
    // the thread. A failed one, as when the thread uses another threading model, must not be
    // balanced.
    if (SUCCEEDED(com)) CoUninitialize();
    if (!ok) return std::nullopt;
    return Utf8(path.data());
}

std::optional<widgets::Property::Colour> AskColour(HWND owner, const GridItem& item) {
    // ChooseColorW expects exactly 16 entries and writes the person's changes back into them.
    static std::array<COLORREF, 16> custom{};  // the dialog's own colours, kept for the session
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.rgbResult = item.value.colour;  // the grid's colours are in COLORREF order
    choose.lpCustColors = custom.data();
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&choose)) return std::nullopt;
    // Keeps the three colour bytes and drops the top one, which holds no colour in a COLORREF.
    return static_cast<widgets::Property::Colour>(choose.rgbResult & 0xFFFFFFU);
}

std::optional<widgets::Property::FontValue> AskFont(HWND owner, const GridItem& item) {
    LOGFONTW font = LogFontOf(item.value.font);
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.lpLogFont = &font;
    // The first flag opens the dialog at the item's font. The effects flag offers underline and
    // strikeout; the text colour that comes with them is not taken over.
    choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_EFFECTS;
    if (!ChooseFontW(&choose)) return std::nullopt;
    return FontValueOf(font);
}

std::optional<ItemValue> AskItemValue(HWND view, EditorKind kind, const CPropertyGrid& grid,
                                      const GridItem& item) {
    // The view may be a child deep inside the window. Owning the dialog by the root disables that
    // whole window while the dialog is open.
    HWND owner = GetAncestor(view, GA_ROOT);
    // Starting from a copy keeps the fields the chosen dialog does not edit.
    ItemValue next = item.value;
    switch (kind) {
        case EditorKind::DateTimeDialog: {
            // A DialogWindow answers this with the font its controls use, so the date and time
            // dialog matches it.
            const auto font = reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0));
            const auto picked = AskDateTime(owner, font, grid, item);
            if (!picked) return std::nullopt;
            next.date = *picked;
            return next;
        }
        case EditorKind::FolderDialog: {
            auto path = AskFolder(owner, item);
            if (!path) return std::nullopt;
            next.text = std::move(*path);
            return next;
        }
        case EditorKind::ColorDialog: {
            const auto colour = AskColour(owner, item);
            if (!colour) return std::nullopt;
            next.colour = *colour;
            return next;
        }
        case EditorKind::FontDialog: {
            auto font = AskFont(owner, item);
            if (!font) return std::nullopt;
            next.font = std::move(*font);
            return next;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

void RunGridDialogEditor(HWND view, const kit::Dialog& dialog, CPropertyGrid& grid,
                         const widgets::Property::EditorRequest& request) {
    // The cast gives null for a host of another type, and the editor then opens as usual. A
    // Win32Host that is not interactive cancels instead, because a modal dialog would wait for an
    // answer.
    const auto* host = dynamic_cast<const Win32Host*>(&dialog.host());
    const GridItem* item = grid.FindItem(request.itemId);
    if (item == nullptr || (host != nullptr && !host->Interactive())) {
        grid.CancelEditor();
        return;
    }
    if (const auto value = AskItemValue(view, request.kind, grid, *item)) {
        grid.CommitDialog(*value);
    } else {
        grid.CancelEditor();
    }
}

LOGFONTW LogFontOf(const widgets::Property::FontValue& value) {
    LOGFONTW font{};
    font.lfHeight = value.height;
    font.lfWeight = value.weight;
    font.lfItalic = value.italic ? TRUE : FALSE;
    font.lfUnderline = value.underline ? TRUE : FALSE;
    font.lfStrikeOut = value.strikeOut ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = Wide(value.faceName);
    // The face field holds 32 characters with its closing zero, so a longer name is cut to 31. The
    // zero comes from the initialisation of the whole structure.
    const std::size_t length = std::min(face.size(), std::size(font.lfFaceName) - 1);
    std::copy_n(face.begin(), length, font.lfFaceName);
    return font;
}

// Takes over just the fields that LogFontOf sets from a value. Character set, width and the rest
// are dropped, so they do not survive a round trip.
widgets::Property::FontValue FontValueOf(const LOGFONTW& font) {
    widgets::Property::FontValue value;
    value.faceName = Utf8(font.lfFaceName);
    value.height = font.lfHeight;
    value.weight = font.lfWeight;
    value.italic = font.lfItalic != FALSE;
    value.underline = font.lfUnderline != FALSE;
    value.strikeOut = font.lfStrikeOut != FALSE;
    return value;
}

// Day of the week and milliseconds stay 0, as DateTimeValue supplies neither.
SYSTEMTIME SystemTimeOf(const DateTimeValue& value) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(value.year);
    time.wMonth = static_cast<WORD>(value.month);
    time.wDay = static_cast<WORD>(value.day);
    time.wHour = static_cast<WORD>(value.hour);
    time.wMinute = static_cast<WORD>(value.minute);
    time.wSecond = static_cast<WORD>(value.second);
    return time;
}

DateTimeValue DateTimeOf(const SYSTEMTIME& time) {
    // The values are matched by position, so this order must stay the same as that of the fields
    // in DateTimeValue.
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace win32view
