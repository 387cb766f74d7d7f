#pragma once
// The window of an IP-address entry: paints the model's four fields, the caret or selection in
// the focus field and the dots between the fields, and passes keystrokes, clicks and focus
// changes to the model, which holds the typing rules.

#include <windows.h>

#include <functional>
#include <optional>

namespace widgets::Property {
class CIPAddrCtrl;
}

namespace win32view {

class IpAddrWindow {
  public:
    // `model` gives the model `window` shows, or null while it has none.
    IpAddrWindow(HWND window, std::function<widgets::Property::CIPAddrCtrl*()> model);

    void Paint(HDC dc);
    // The answer to `message`, or none when the window's default handling is to answer it.
    std::optional<LRESULT> Handle(UINT message, WPARAM w, LPARAM l);

  private:
    HFONT Font() const;
    void OnKey(widgets::Property::CIPAddrCtrl& ip, WPARAM key);
    void OnClick(widgets::Property::CIPAddrCtrl& ip, int x);
    void OnFocusLost(widgets::Property::CIPAddrCtrl& ip, HWND next);

    HWND window_;
    std::function<widgets::Property::CIPAddrCtrl*()> model_;
};

}  // namespace win32view
