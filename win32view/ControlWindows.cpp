/*
 * Turns the toolkit's description of a control into a system child window and later brings that
 * window to the control's state. CreateControlWindow picks the window class and styles by kind but
 * sets no text or state, so ApplyControl has to follow. ApplyControl reads text, list items,
 * selection, enabling and visibility back from the window and writes them only where they differ.
 * Check marks, progress values and custom repaints are sent each time.
 */
#include "win32view/ControlWindows.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/Control.h"
#include "win32view/Text.h"

namespace win32view {
namespace {

using kit::ControlKind;
namespace style = kit::style;

// Labels nobody refers to share the id the system gives them in templates.
constexpr int kStaticId = 0xFFFF;

struct WindowKind {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

DWORD StaticStyle(const kit::Control& c) {
    // Without this flag an ampersand in the text would vanish and underline the next letter.
    DWORD s = SS_NOPREFIX;
    if (c.HasStyle(style::kCentre)) {
        s |= SS_CENTER;
    } else if (c.HasStyle(style::kRight)) {
        s |= SS_RIGHT;
    } else {
        s |= SS_LEFT;
    }
    // A bordered static is a box showing one value or status line, in the middle of its height.
    if (c.HasStyle(style::kBorder)) s |= SS_CENTERIMAGE | SS_ENDELLIPSIS;
    return s;
}

// A rich edit is made as a plain multi-line edit even without the multi-line style, but then gets
// no scroll bar. Single-line edits scroll sideways, as otherwise typing would stop at the box's
// width.
DWORD EditStyle(const kit::Control& c) {
    DWORD s = WS_TABSTOP;
    if (c.HasStyle(style::kMultiLine) || c.kind == ControlKind::RichEdit) {
        s |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (c.HasStyle(style::kMultiLine)) s |= WS_VSCROLL;
    } else {
        s |= ES_AUTOHSCROLL;
    }
    if (c.HasStyle(style::kNumber)) s |= ES_NUMBER;
    if (c.HasStyle(style::kReadOnly)) s |= ES_READONLY;
    return s;
}

WindowKind KindOf(const kit::Control& c) {
    switch (c.kind) {
        case ControlKind::Static:
            return {L"STATIC", StaticStyle(c), c.HasStyle(style::kBorder) ? WS_EX_STATICEDGE : 0u};
        case ControlKind::Edit:
        case ControlKind::RichEdit:
            return {L"EDIT", EditStyle(c), WS_EX_CLIENTEDGE};
        case ControlKind::Button:
            return {L"BUTTON",
                    static_cast<DWORD>(WS_TABSTOP | (c.HasStyle(style::kDefault) ? BS_DEFPUSHBUTTON
                                                                                 : BS_PUSHBUTTON)),
                    0};
        case ControlKind::CheckBox:
            // The model toggles the box: the system's automatic check would run ahead of it.
            return {L"BUTTON", WS_TABSTOP | BS_CHECKBOX, 0};
        case ControlKind::Radio:
            // The model keeps groups exclusive and may leave one with none checked.
            return {L"BUTTON", BS_RADIOBUTTON | (c.HasStyle(style::kGroup) ? WS_TABSTOP : 0u), 0};
        case ControlKind::GroupBox:
            return {L"BUTTON", BS_GROUPBOX, 0};
        case ControlKind::DropDown:
            return {WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
        case ControlKind::ListBox:
            return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                    WS_EX_CLIENTEDGE};
        case ControlKind::Progress:
            return {PROGRESS_CLASSW, 0, 0};
        case ControlKind::Custom:
            return {L"STATIC", SS_BLACKFRAME, 0};
    }
    // Reached only by a kind outside the cases above; it gets a plain, empty label.
    return {L"STATIC", 0, 0};
}

std::wstring ShownText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // The system writes a closing zero as well, so the buffer has one character more than the
    // text: a length of 3 needs 4. The resize below cuts it back to what was copied.
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

void ApplyText(HWND window, const std::string& text) {
    const std::wstring wanted = Wide(text);
    if (ShownText(window) != wanted) SetWindowTextW(window, wanted.c_str());
}

// Combo boxes and list boxes offer the same operations under different message numbers. Both
// tables are filled by position, so their entries must keep the order of these fields.
struct ListMessages {
    UINT count, getLength, getText, reset, add, select;
};

constexpr ListMessages kComboMessages{CB_GETCOUNT,     CB_GETLBTEXTLEN, CB_GETLBTEXT,
                                      CB_RESETCONTENT, CB_ADDSTRING,    CB_SETCURSEL};
constexpr ListMessages kListMessages{LB_GETCOUNT,     LB_GETTEXTLEN, LB_GETTEXT,
                                     LB_RESETCONTENT, LB_ADDSTRING,  LB_SETCURSEL};

std::vector<std::wstring> ShownItems(HWND window, const ListMessages& m) {
    std::vector<std::wstring> items;
    const auto count = SendMessageW(window, m.count, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The length leaves out the closing zero that the text message writes, hence the extra
        // character, cut off again afterwards. An error is negative and gives an empty item.
        const auto length = SendMessageW(window, m.getLength, static_cast<WPARAM>(i), 0);
        std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(window, m.getText, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        items.push_back(std::move(item));
    }
    return items;
}

void ApplyList(HWND window, const kit::Control& c, const ListMessages& m) {
    std::vector<std::wstring> wanted;
    wanted.reserve(c.items.size());
    for (const std::string& item : c.items) wanted.push_back(Wide(item));
    // The list is refilled as a whole when any item, the order or the count differs. An unchanged
    // list keeps its scroll position.
    if (ShownItems(window, m) != wanted) {
        SendMessageW(window, m.reset, 0, 0);
        for (const std::wstring& item : wanted) {
            SendMessageW(window, m.add, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
    }
    // Compared after the refill, because emptying the list also loses its selection. A selection
    // of -1 leaves nothing selected.
    if (SendMessageW(window, c.kind == ControlKind::DropDown ? CB_GETCURSEL : LB_GETCURSEL, 0, 0) !=
        c.selection) {
        SendMessageW(window, m.select, static_cast<WPARAM>(c.selection), 0);
    }
}

void ApplyKind(HWND window, const kit::Control& c) {
    switch (c.kind) {
        case ControlKind::Static:
        case ControlKind::Edit:
        case ControlKind::RichEdit:
        case ControlKind::Button:
        case ControlKind::GroupBox:
            ApplyText(window, c.text);
            break;
        case ControlKind::CheckBox:
        case ControlKind::Radio:
            ApplyText(window, c.text);
            // Any non-zero check shows as checked; there is no third state.
            SendMessageW(window, BM_SETCHECK, c.check != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case ControlKind::DropDown:
            ApplyList(window, c, kComboMessages);
            break;
        case ControlKind::ListBox:
            ApplyList(window, c, kListMessages);
            break;
        case ControlKind::Progress:
            // The range goes first, as the bar holds a position to the range it has at that
            // moment. A reversed range such as 100 to 0 is sent as 0 to 100.
            SendMessageW(window, PBM_SETRANGE32,
                         static_cast<WPARAM>(std::min(c.rangeLow, c.rangeHigh)),
                         std::max(c.rangeLow, c.rangeHigh));
            SendMessageW(window, PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
            break;
        case ControlKind::Custom:
            // A custom window draws from its model, so its state is shown by asking it to paint
            // again.
            InvalidateRect(window, nullptr, TRUE);
            break;
    }
}

}  // namespace

// `customClass` counts only for custom controls and replaces the framed placeholder with a window
// that can take the focus. Returns null when the system cannot create the window. The font stays
// the caller's.
HWND CreateControlWindow(const kit::Control& control, HWND parent, const RECT& bounds, HFONT font,
                         const wchar_t* customClass) {
    WindowKind kind = KindOf(control);
    if (control.kind == ControlKind::Custom && customClass != nullptr) {
        kind = {customClass, WS_TABSTOP, 0};
    }
    DWORD styles = WS_CHILD | WS_CLIPSIBLINGS | kind.style;
    if (control.HasStyle(style::kGroup)) styles |= WS_GROUP;
    // A negative id marks a label without one. For a child window the menu argument of the call
    // below carries this id.
    const int id = control.id >= 0 ? control.id : kStaticId;
    HWND window = CreateWindowExW(
        kind.extendedStyle, kind.className, L"", styles, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

void ApplyControl(HWND window, const kit::Control& control) {
    ApplyKind(window, control);
    // Comparing with FALSE turns the system's integer answer into a bool before it is matched with
    // `enabled`.
    if ((IsWindowEnabled(window) != FALSE) != control.enabled)
        EnableWindow(window, control.enabled);
    // Reads the window's own style bit, because IsWindowVisible also says no while a parent is
    // hidden, and a control already set to show would then be shown again.
    const bool shown = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != control.visible) {
        // Shows the window without activating it, so that a state update does not move the
        // activation.
        ShowWindow(window, control.visible ? SW_SHOWNA : SW_HIDE);
    }
}

std::string WindowText(HWND window) {
    return Utf8(ShownText(window));
}

}  // namespace win32view
