#pragma once
// The window of an open kit::Dialog: one system control per control of the dialog, placed by
// dialog units through the dialog's font, following every change of the model and passing
// the person's input to it. The window never closes by itself: Esc and the close box ask the
// dialog (UserCancel), Enter asks its default button or OnOK.

#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "kit/Dialog.h"
#include "kit/DialogUnits.h"
#include "win32view/Notifications.h"

namespace win32view {

struct WindowOptions {
    HWND owner = nullptr;        // the window this one stays above; may be null
    std::function<bool()> busy;  // true: the waiting cursor is shown over the window
};

class DialogWindow final : private kit::DialogObserver {
  public:
    // Makes the window of `dialog`, which must be created and must outlive the window unless
    // Detach is called. The window is hidden until Show.
    DialogWindow(kit::Dialog& dialog, WindowOptions options);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    HWND Handle() const { return window_; }
    // The control window of `id`, or null.
    HWND ControlHandle(int id) const;
    kit::BaseUnits Units() const { return units_; }
    kit::Dialog* dialog() const { return dialog_; }
    void Show();
    // Stops talking to the dialog (it is going away).
    void Detach();
    // Offers a message taken from the queue to the window: its dialog keys (Tab, Enter, Esc).
    // True when it was handled.
    bool PreTranslate(MSG& message);

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void ChooseFont();
    HWND AddControl(const kit::Control& control);
    RECT ControlBounds(const kit::Control& control) const;
    void OnCommand(int id, unsigned code, HWND from);
    LRESULT OnColour(HDC dc, HWND control, LRESULT standard);
    void Resync(int id);
    void Paint(const kit::Control& control);
    int DefaultButton() const;

    void ControlChanged(const kit::Control& control) override;
    void TitleChanged(const std::string& title) override;
    void HeightChanged(int heightUnits) override;

    kit::Dialog* dialog_;
    WindowOptions options_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    kit::BaseUnits units_;
    int lineHeight_ = 0;
    std::map<int, HWND> controls_;
    std::map<COLORREF, HBRUSH> brushes_;
    bool applying_ = false;  // notifications caused by showing the model are not input
    DropDownState lists_;
};

}  // namespace win32view
