/*
 * Fills a window with the system's month calendar and keeps it and a calendar model on the same
 * date. Sync carries the model's date to the calendar, and Handle carries picked dates back
 * through UserSelect. Both look the model up anew on each call and compare dates first, so that a
 * date both sides already have goes no further.
 */
#include "win32view/CalendarWindow.h"

#include <commctrl.h>

#include "kit/Dialog.h"
#include "widgets/Calendar.h"

namespace win32view {

CalendarWindow::CalendarWindow(HWND window, kit::Dialog& dialog, int id)
    : window_(window), dialog_(dialog), id_(id) {
    RECT client{};
    GetClientRect(window_, &client);
    // Keeps the outer window's own painting from drawing over the calendar inside it.
    SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | WS_CLIPCHILDREN);
    calendar_ = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                client.right, client.bottom, window_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(calendar_, WM_SETFONT,
                 static_cast<WPARAM>(SendMessageW(GetParent(window_), WM_GETFONT, 0, 0)), FALSE);
    Sync();
}

void CalendarWindow::Sync() {
    const auto* model = dialog_.HasWindow() && dialog_.HasControl(id_)
                            ? dialog_.CustomAs<widgets::CCalendar>(id_)
                            : nullptr;
    if (model == nullptr || calendar_ == nullptr) return;
    SYSTEMTIME shown{};
    SendMessageW(calendar_, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
    if (shown.wYear == model->Year() && shown.wMonth == model->Month() &&
        shown.wDay == model->Day()) {
        return;
    }
    SYSTEMTIME wanted{};
    wanted.wYear = static_cast<WORD>(model->Year());
    wanted.wMonth = static_cast<WORD>(model->Month());
    wanted.wDay = static_cast<WORD>(model->Day());
    SendMessageW(calendar_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&wanted));
}

std::optional<LRESULT> CalendarWindow::Handle(UINT message, WPARAM, LPARAM l) {
    if (message == WM_SETFOCUS) {
        // The outer window takes no keys itself, so the focus is handed on to the calendar.
        SetFocus(calendar_);
        return 0;
    }
    if (message != WM_NOTIFY) return std::nullopt;
    const auto* header = reinterpret_cast<const NMHDR*>(l);
    // Other children and other calendar messages are left to the default handling.
    if (header->hwndFrom != calendar_ ||
        (header->code != MCN_SELCHANGE && header->code != MCN_SELECT)) {
        return std::nullopt;
    }
    const SYSTEMTIME& picked = reinterpret_cast<const NMSELCHANGE*>(l)->stSelStart;
    auto* model = dialog_.HasWindow() && dialog_.HasControl(id_)
                      ? dialog_.CustomAs<widgets::CCalendar>(id_)
                      : nullptr;
    // One pick can arrive as both a selection change and a select message; the comparison drops
    // the second once the model holds the date.
    if (model != nullptr && (picked.wYear != model->Year() || picked.wMonth != model->Month() ||
                             picked.wDay != model->Day())) {
        model->UserSelect(picked.wYear, picked.wMonth, picked.wDay);
    }
    return 0;
}

}  // namespace win32view
