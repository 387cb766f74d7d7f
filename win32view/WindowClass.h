#pragma once
// Registration of the window classes the Win32 view creates its own windows from: the dialog
// face's background, the arrow cursor, the program's module.

#include <windows.h>

namespace win32view {

// Registers class `name` with `procedure` and `style`; true when it is registered now.
inline bool RegisterViewClass(const wchar_t* name, WNDPROC procedure, UINT style = 0) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.style = style;
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = name;
    return RegisterClassExW(&c) != 0;
}

}  // namespace win32view
