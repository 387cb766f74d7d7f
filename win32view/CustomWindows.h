#pragma once
// The windows of custom controls: each class of model in widgets/ has a window class here
// that paints the model with GDI and passes the person's input to it.

#include <windows.h>

#include <memory>
#include <string_view>

namespace kit {
class Dialog;
}
namespace widgets::Property {
class CIPAddrCtrl;
}

namespace win32view {

// Registers the window classes once per process.
void RegisterCustomWindowClasses();
// The window class showing custom controls of `className`, or null when it has none (the view
// then shows a framed placeholder).
const wchar_t* CustomWindowClass(std::string_view className);
// Ties a window made from CustomWindowClass to control `id` of `dialog`, whose model it
// paints; `dialog` must outlive the window.
void AttachCustomWindow(HWND window, kit::Dialog& dialog, int id);
// A hidden IP-address entry showing `model`, outside any dialog's controls (the grid's editor).
HWND CreateIpAddrWindow(HWND parent, const RECT& bounds,
                        std::shared_ptr<widgets::Property::CIPAddrCtrl> model);

}  // namespace win32view
