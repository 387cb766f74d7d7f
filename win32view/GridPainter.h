#pragma once
// The property grid painted with GDI: section titles with their expand boxes, item names and
// values in the grid's colours, as its layout places them.

#include <windows.h>

namespace widgets::Property {
class CPropertyGrid;
}

namespace win32view {

// Tells `grid` the window's size and row height when they changed (the layout follows them),
// then paints it into `dc` over the window's client area, in `font` (the dialog's).
void PaintPropertyGrid(HWND window, HDC dc, HFONT font, widgets::Property::CPropertyGrid& grid);

}  // namespace win32view
