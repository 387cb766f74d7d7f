/*
 * Draws an IP-address entry and turns window messages into calls on its model, keeping no text,
 * caret or focus field here. Paint and Handle each ask the callback for the model anew, so it may
 * change or vanish between messages; without one, only the background is painted and messages get
 * their default handling. Handled keys, characters, clicks and focus changes go to the model first
 * and then invalidate the client area, so the next Paint shows the result. Painting and click
 * mapping use the same font and field layout, which keeps the caret under the mouse.
 */
#include "win32view/IpAddrWindow.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "widgets/IPAddrCtrl.h"
#include "widgets/IPAddrLayout.h"
#include "win32view/Text.h"

namespace win32view {
namespace {

using widgets::Property::CIPAddrCtrl;
using widgets::Property::FocusEntry;
using widgets::Property::IpInput;
using widgets::Property::IpKey;
using widgets::Property::IpLayout;

// The height of the window edge, which the fields leave free below them.
constexpr int kEdgeHeight = 2;
const COLORREF kReadOnlyDots = RGB(128, 128, 128);

// A kit rectangle holds a size, a RECT its exclusive right and bottom edges: x 10, y 5, 30 by 20
// becomes 10, 5, 40, 25.
RECT ToRect(const kit::Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Measures the first `count` characters in the font selected in `dc`. A count past the end is cut
// to the text's length, so a position beyond the text measures as its end.
int TextWidth(HDC dc, const std::wstring& text, std::size_t count) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(std::min(count, text.size())), &size);
    return size.cx;
}

// The font must already be selected in `dc`, because the dot's width is measured with it. A client
// rectangle starts at 0, 0, so its right and bottom are the width and height.
IpLayout Layout(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    return widgets::Property::LayoutIpFields(client.right, client.bottom, TextWidth(dc, L".", 1),
                                             kEdgeHeight);
}

// Field text is centred; the caret and selection positions count from its left edge.
int TextLeft(HDC dc, const std::wstring& text, const kit::Rect& field) {
    // In a field at x 20 and 40 wide, text 24 wide starts at 20 + (40 - 24) / 2 = 28, where
    // DT_CENTER draws it.
    return field.x + (field.width - TextWidth(dc, text, text.size())) / 2;
}

// Any other key gives none and OnKey passes nothing on; typed characters reach the model through
// WM_CHAR instead.
std::optional<IpKey> KeyOf(WPARAM key) {
    switch (key) {
        case VK_LEFT:
            return IpKey::Left;
        case VK_RIGHT:
            return IpKey::Right;
        case VK_HOME:
            return IpKey::Home;
        case VK_END:
            return IpKey::End;
        case VK_BACK:
            return IpKey::Backspace;
        case VK_DELETE:
            return IpKey::Delete;
        default:
            return std::nullopt;
    }
}

// Draws over text that Paint has already put in the field, with the same font still selected. An
// empty selection is shown as a caret one pixel wide.
void PaintCaretOrSelection(HDC dc, const CIPAddrCtrl& ip, const std::wstring& text,
                           const kit::Rect& field) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int left = TextLeft(dc, text, field);
    const int top = field.y + (field.height - metrics.tmHeight) / 2;
    const widgets::Property::IpSelection selection = ip.Selection();
    const int start = left + TextWidth(dc, text, static_cast<std::size_t>(selection.start));
    const int end = left + TextWidth(dc, text, static_cast<std::size_t>(selection.end));
    if (selection.start == selection.end) {
        RECT caret{end, top, end + 1, top + metrics.tmHeight};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        return;
    }
    RECT selected{start, top, end, top + metrics.tmHeight};
    FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
    // The whole text is drawn again in the same box but clipped to the highlight, so the light
    // glyphs fall exactly on the dark ones. Restoring the saved state drops the clip and the
    // colour; with the clip left in place, the fields painted next would not show.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, selected.left, selected.top, selected.right, selected.bottom);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    RECT box = ToRect(field);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
}

}  // namespace

IpAddrWindow::IpAddrWindow(HWND window, std::function<CIPAddrCtrl*()> model)
    : window_(window), model_(std::move(model)) {
    // The sunken edge of an entry field, outside the client area the fields share.
    SetWindowLongPtrW(window_, GWL_EXSTYLE,
                      GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // Windows keeps the frame it has calculated until SWP_FRAMECHANGED makes it calculate again;
    // without this call the new edge would not take its room from the client area.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The font of the nearest window up the chain that has one (the dialog's).
HFONT IpAddrWindow::Font() const {
    for (HWND w = GetParent(window_); w != nullptr; w = GetParent(w)) {
        if (const auto font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0))) {
            return font;
        }
    }
    // Both this stock font and one returned by WM_GETFONT belong to someone else: callers select
    // it and never delete it.
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Handle invalidates without erasing, so the fill at the start is what removes the previous text
// and caret. It comes before the model is asked for, which leaves an empty field when there is
// none.
void IpAddrWindow::Paint(HDC dc) {
    RECT client{};
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    CIPAddrCtrl* ip = model_();
    if (ip == nullptr) return;
    // The model moved the focus into the control (a refused value): the window takes it from
    // another window of its dialog, never from another dialog.
    const HWND focus = GetFocus();
    if (ip->FocusField() >= 0 && focus != window_ && focus != nullptr &&
        GetAncestor(focus, GA_ROOT) == GetAncestor(window_, GA_ROOT)) {
        // SetFocus sends WM_SETFOCUS before it returns, so the GetFocus test in the loop below
        // already finds this window and the caret appears in this same paint.
        SetFocus(window_);
    }
    const HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    const IpLayout layout = Layout(window_, dc);
    for (int field = 0; field < CIPAddrCtrl::kFieldCount; ++field) {
        const kit::Rect& box = layout.fields[static_cast<std::size_t>(field)];
        const std::wstring text = Wide(ip->FieldText(field));
        RECT r = ToRect(box);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // Both tests are needed: the model keeps its focus field while a message box or another
        // program has the focus, and no caret may show then.
        if (ip->FocusField() == field && GetFocus() == window_) {
            PaintCaretOrSelection(dc, *ip, text, box);
        }
    }
    SetTextColor(dc, ip->ReadOnly() ? kReadOnlyDots : GetSysColor(COLOR_WINDOWTEXT));
    for (const kit::Rect& gap : layout.gaps) {
        RECT r = ToRect(gap);
        DrawTextW(dc, L".", 1, &r, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

// Keys that leave the control (Tab, Enter, Escape) are the dialog's: it never asks for them.
void IpAddrWindow::OnKey(CIPAddrCtrl& ip, WPARAM key) {
    if (const std::optional<IpKey> ipKey = KeyOf(key)) {
        if (ip.Key(*ipKey) == IpInput::Rejected) MessageBeep(MB_OK);
    }
}

void IpAddrWindow::OnClick(CIPAddrCtrl& ip, int x) {
    HDC dc = GetDC(window_);
    const HGDIOBJ old = SelectObject(dc, Font());
    const IpLayout layout = Layout(window_, dc);
    // Fields and gaps are taken as evenly spaced. With the first field at 2, fields 30 wide and
    // gaps of 5, the pitch is 35 and a click at 80 gives 78 / 35 = 2, the third field. A click in
    // a gap counts for the field on its left, and one outside the row for the nearest end field. A
    // pitch of 0 would divide by zero, hence the test.
    const int pitch = layout.fields[0].width + layout.gaps[0].width;
    const int field = std::clamp(pitch > 0 ? (x - layout.fields[0].x) / pitch : 0, 0,
                                 CIPAddrCtrl::kFieldCount - 1);
    // The caret goes to the character boundary nearest the click.
    const std::wstring text = Wide(ip.FieldText(field));
    const int left = TextLeft(dc, text, layout.fields[static_cast<std::size_t>(field)]);
    int caret = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // The caret passes a character once the click reaches its middle. With the text at 28 and
        // three characters 8 wide, the middles are 32, 40 and 48, so a click at 41 puts the caret
        // after the second.
        const int before = left + TextWidth(dc, text, i - 1);
        const int after = left + TextWidth(dc, text, i);
        if (x >= (before + after) / 2) caret = static_cast<int>(i);
    }
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    ip.Click(field, caret);
}

// A box or pop-up over the window takes the focus only for a while: the field stays. The focus
// leaves the control only for another window of the same dialog.
void IpAddrWindow::OnFocusLost(CIPAddrCtrl& ip, HWND next) {
    // GA_ROOT follows parents but not owners, so a message box owned by the dialog has a root of
    // its own and does not end the editing. `next` is null when the focus goes to another program.
    if (next != nullptr && GetAncestor(next, GA_ROOT) == GetAncestor(window_, GA_ROOT)) {
        ip.LoseFocus();
    }
}

std::optional<LRESULT> IpAddrWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    CIPAddrCtrl* ip = model_();
    if (ip == nullptr) return std::nullopt;
    switch (message) {
        case WM_GETDLGCODE:
            // Without these flags the dialog's keyboard handling would use the arrows to move
            // between controls. Tab is not asked for, so it still leaves the entry.
            return DLGC_WANTCHARS | DLGC_WANTARROWS;
        case WM_KEYDOWN:
            OnKey(*ip, w);
            break;
        case WM_CHAR:
            // Control characters (Backspace, Tab, Enter) came as keys; surrogates are refused.
            if (w < L' ' || w == 0x7F) return 0;
            if (ip->Type(static_cast<char32_t>(w)) == IpInput::Rejected) MessageBeep(MB_OK);
            break;
        case WM_LBUTTONDOWN:
            // The focus is taken first, so that the model's GainFocus runs before the click sets
            // the field and caret.
            SetFocus(window_);
            OnClick(*ip, static_cast<short>(LOWORD(l)));
            break;
        case WM_SETFOCUS: {
            // A Tab key still down means that the focus came by keyboard: Tab enters at the first
            // field, Shift+Tab at the last. A click or a SetFocus call keeps the model's field.
            const bool tab = GetKeyState(VK_TAB) < 0;
            const bool back = tab && GetKeyState(VK_SHIFT) < 0;
            ip->GainFocus(back ? FocusEntry::Last : tab ? FocusEntry::First : FocusEntry::Keep);
            break;
        }
        case WM_KILLFOCUS:
            OnFocusLost(*ip, reinterpret_cast<HWND>(w));
            break;
        case WM_SETCURSOR:
            // The low word is the hit-test code; over the edge the default cursor stays.
            if (LOWORD(l) != HTCLIENT) return std::nullopt;
            SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
            return TRUE;
        default:
            return std::nullopt;
    }
    InvalidateRect(window_, nullptr, FALSE);
    return 0;
}

}  // namespace win32view
