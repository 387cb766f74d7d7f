#pragma once
// The system control of each standard control kind: creating it from the control's template
// row, and showing the control's state on it.

#include <windows.h>

#include <string>

namespace kit {
struct Control;
}

namespace win32view {

// Creates the child window of `control` in `parent` at `bounds` (pixels), with `font`, as
// child id `control.id` (labels without an id get 0xFFFF). It shows no state until
// ApplyControl. Custom controls get a framed placeholder unless `customClass` names a window
// class to make instead.
HWND CreateControlWindow(const kit::Control& control, HWND parent, const RECT& bounds, HFONT font,
                         const wchar_t* customClass = nullptr);

// Shows `control`'s state (text, items, selection, check, range and position, enabled,
// visible) on its window. Unchanged values are left alone, so that an edit keeps its cursor.
// The caller ignores the notifications this sends.
void ApplyControl(HWND window, const kit::Control& control);

// The text of a window as UTF-8.
std::string WindowText(HWND window);

}  // namespace win32view
