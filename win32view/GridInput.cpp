/*
 * Translates Win32 keys, characters, scroll codes and dialog-code queries into the grid's terms,
 * holding no state and touching no window. An empty answer means the input has no meaning here,
 * and GridWindow then leaves a key to others and a scroll position as it is.
 */
#include "win32view/GridInput.h"

namespace win32view {

using widgets::Property::GridKey;

// TextEditor dereferences the answer for Up, Down, Page Up and Page Down without checking it, so
// these four must keep a mapping.
std::optional<GridKey> GridKeyOfVirtualKey(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_UP:
            return GridKey::Up;
        case VK_DOWN:
            return GridKey::Down;
        case VK_LEFT:
            return GridKey::Left;
        case VK_RIGHT:
            return GridKey::Right;
        case VK_PRIOR:
            return GridKey::PageUp;
        case VK_NEXT:
            return GridKey::PageDown;
        case VK_RETURN:
        case VK_F2:
            return GridKey::Edit;
        default:
            return std::nullopt;
    }
}

std::optional<GridKey> GridKeyOfChar(wchar_t character) {
    switch (character) {
        case L' ':
            return GridKey::Toggle;
        case L'+':
            return GridKey::Plus;
        case L'-':
            return GridKey::Minus;
        case L'*':
            return GridKey::Multiply;
        case L'/':
            return GridKey::Divide;
        default:
            return std::nullopt;
    }
}

// Answers are not clamped: from first row 0, a line up gives -1, which goes to ScrollTo as it
// stands.
std::optional<int> ScrolledFirstRow(int code, int thumb,
                                    const widgets::Property::GridLayout& layout) {
    const int first = layout.FirstRow();
    switch (code) {
        case SB_LINEUP:
            return first - 1;
        case SB_LINEDOWN:
            return first + 1;
        case SB_PAGEUP:
            return first - layout.PageRows();
        case SB_PAGEDOWN:
            return first + layout.PageRows();
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            return thumb;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return layout.MaxFirstRow();
        default:
            return std::nullopt;
    }
}

UINT GridDialogCode(const MSG* message, bool itemFocused) {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // The dialog manager may ask with no message at hand, hence the null test. DLGC_WANTMESSAGE
    // claims just the message being asked about.
    if (message != nullptr && message->message == WM_KEYDOWN && message->wParam == VK_RETURN &&
        itemFocused) {
        code |= DLGC_WANTMESSAGE;
    }
    return code;
}

}  // namespace win32view
