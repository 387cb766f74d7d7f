#pragma once
// What the person's Win32 input means to a property grid: keys, characters, scroll-bar
// requests and which keys the grid keeps from its dialog. Pure mappings, so that they can be
// checked without a screen; GridWindow feeds their answers to the grid model.

#include <windows.h>

#include <optional>

#include "widgets/PropertyGrid.h"

namespace win32view {

// The grid key of a key pressed (WM_KEYDOWN): arrows, pages, Enter and F2. Characters typed
// are mapped by GridKeyOfChar instead, so that a key is never taken twice.
std::optional<widgets::Property::GridKey> GridKeyOfVirtualKey(WPARAM virtualKey);
// The grid key of a character typed (WM_CHAR): space, + - * /.
std::optional<widgets::Property::GridKey> GridKeyOfChar(wchar_t character);
// The first row a scroll-bar request (WM_VSCROLL's code, and the thumb's position for the
// thumb requests) asks for, or none for requests that move nothing (SB_ENDSCROLL).
std::optional<int> ScrolledFirstRow(int code, int thumb,
                                    const widgets::Property::GridLayout& layout);
// WM_GETDLGCODE: the arrows and characters always stay with the grid; Enter only while an item
// has the focus (else it presses the dialog's default button); Escape and Tab go to the dialog.
UINT GridDialogCode(const MSG* message, bool itemFocused);

}  // namespace win32view
