#pragma once
// The window of a calendar control: the system's month calendar filling it, showing the
// model's date and passing every date the person picks on to the model.

#include <windows.h>

#include <optional>

namespace kit {
class Dialog;
}

namespace win32view {

class CalendarWindow {
  public:
    // `window` shows custom control `id` of `dialog`, which must outlive this.
    CalendarWindow(HWND window, kit::Dialog& dialog, int id);

    // Brings the month calendar to the model's date (the model asked for a repaint).
    void Sync();
    // The answer to `message`, or none when the window's default handling is to answer it.
    std::optional<LRESULT> Handle(UINT message, WPARAM w, LPARAM l);

  private:
    HWND window_;
    kit::Dialog& dialog_;
    int id_;
    HWND calendar_ = nullptr;
};

}  // namespace win32view
