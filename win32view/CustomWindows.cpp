/*
 * Gives the custom controls their windows, all of one window class, whose procedure finds what to
 * do in a Binding stored in the window's user data. LEDs and progress bars are drawn here straight
 * from their models; grids, calendars and address entries pass their work to helper objects. The
 * class must be registered before a window is created, and AttachCustomWindow then links the
 * window to its control. CreateIpAddrWindow does all these steps for an address entry that belongs
 * to no dialog. The binding lives until the window's last message.
 */
#include "win32view/CustomWindows.h"

#include <algorithm>
#include <memory>
#include <string>

#include "kit/Dialog.h"
#include "widgets/Calendar.h"
#include "widgets/DynamicLed.h"
#include "widgets/IPAddrCtrl.h"
#include "widgets/PropertyGrid.h"
#include "widgets/TextProgressCtrl.h"
#include "win32view/CalendarWindow.h"
#include "win32view/GridWindow.h"
#include "win32view/IpAddrWindow.h"
#include "win32view/Text.h"
#include "win32view/WindowClass.h"

namespace win32view {
namespace {

constexpr wchar_t kCustomClass[] = L"RAZ6100SET.Custom";
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kSilver = RGB(192, 192, 192);

// Which control of which dialog a custom window shows.
struct Binding {
    // Null, with an id of -1, for an address entry outside a dialog.
    kit::Dialog* dialog;
    int id;
    std::unique_ptr<GridWindow> grid;          // property grids: their input and editors
    std::unique_ptr<CalendarWindow> calendar;  // calendars: the system's month calendar
    std::unique_ptr<IpAddrWindow> ip;          // IP-address entries
    std::shared_ptr<widgets::Property::CIPAddrCtrl> ownIp;  // an entry's model outside a dialog
};

COLORREF ToColour(widgets::Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    // A pen must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Filled, with a shadow edge at the top and left and a lit edge at the bottom and right.
void PaintSquareLed(HDC dc, const RECT& area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    // Lines leave out their end point. In an area 10 pixels wide the top edge covers 0 to 8 and
    // leaves 9 to the right edge, while the bottom edge runs through to 9.
    Line(dc, area.left, area.top, area.right - 1, area.top, kGrey);
    Line(dc, area.left, area.top, area.left, area.bottom - 1, kGrey);
    Line(dc, area.left, area.bottom - 1, area.right, area.bottom - 1, kSilver);
    Line(dc, area.right - 1, area.top, area.right - 1, area.bottom, kSilver);
}

// A filled disc inside a grey ring, with a white dot up and to the left as a highlight.
void PaintRoundLed(HDC dc, const RECT& area, COLORREF colour) {
    // The disc is as large as the shorter side allows and is centred along the longer one: in 40
    // by 20 pixels it is 20 wide and starts 10 from the left.
    const int side = std::min(area.right - area.left, area.bottom - area.top);
    const int x = area.left + (area.right - area.left - side) / 2;
    const int y = area.top + (area.bottom - area.top - side) / 2;
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN ring = CreatePen(PS_SOLID, 2, kGrey);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, ring);
    Ellipse(dc, x + 1, y + 1, x + side, y + side);
    // Without a pen the highlight gets no outline. These stock objects belong to the system and
    // are not deleted.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    // For a side of 40 the dot is 5 wide and its centre moves 40 * 35 / 200 = 7 pixels up and left
    // of the middle. The minimum of 2 keeps it visible on small LEDs.
    const int dot = std::max(side / 8, 2);
    const int cx = x + side / 2 - side * 35 / 200;
    const int cy = y + side / 2 - side * 35 / 200;
    Ellipse(dc, cx - dot / 2, cy - dot / 2, cx + dot / 2 + 1, cy + dot / 2 + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(ring);
}

void PaintLed(HDC dc, const RECT& area, const widgets::CDynamicLED& led) {
    // An LED that is not attached draws nothing and leaves the background as it is.
    if (!led.Attached()) return;
    if (led.Shape() == widgets::led::kSquare) {
        PaintSquareLed(dc, area, ToColour(led.ShownColour()));
    } else {
        PaintRoundLed(dc, area, ToColour(led.ShownColour()));
    }
}

// The filled part in the highlight colour with the text in the window colour, the rest the
// other way round, so that the text reads across the edge.
void PaintTextProgress(HWND window, HDC dc, const RECT& area, widgets::CTextProgressCtrl& bar) {
    // The model must learn the width before it is asked for the filled part, which is measured in
    // these pixels.
    bar.SetClientWidth(area.right - area.left);
    const int filled = bar.FilledWidth();
    const RECT done{area.left, area.top, area.left + filled, area.bottom};
    const RECT rest{area.left + filled, area.top, area.right, area.bottom};
    const COLORREF barColour = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    FillRect(dc, &rest, GetSysColorBrush(COLOR_WINDOW));
    std::wstring text = Wide(bar.ShownText());
    const HGDIOBJ oldFont = SelectObject(
        dc, reinterpret_cast<HFONT>(SendMessageW(GetParent(window), WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT all = area;
    // The text is drawn twice in the same rectangle, so that both copies fall on the same pixels,
    // and each is clipped to its part. At 30 percent of 200 pixels the first copy shows in 0 to 60
    // and the second in 60 to 200.
    HRGN clip = CreateRectRgnIndirect(&done);
    SelectClipRgn(dc, clip);
    SetTextColor(dc, background);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all, flags);
    // Selecting a clip region copies it, so the same object can be reshaped for the other part and
    // deleted at the end.
    SetRectRgn(clip, rest.left, rest.top, rest.right, rest.bottom);
    SelectClipRgn(dc, clip);
    SetTextColor(dc, barColour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all, flags);
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    SelectObject(dc, oldFont);
}

// BeginPaint and EndPaint must pair on each path, even when nothing is drawn, or the window would
// be asked to paint again and again. The address entry is tried first because it can exist without
// a dialog; the rest need the dialog's window and control to be there.
void Paint(HWND window, Binding& binding) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT area{};
    GetClientRect(window, &area);
    if (binding.ip) {
        binding.ip->Paint(dc);
    } else if (binding.dialog != nullptr && binding.dialog->HasWindow() &&
               binding.dialog->HasControl(binding.id)) {
        // A missing model is harmless to the casts below, which turn null into null.
        kit::CustomModel* model = binding.dialog->control(binding.id).model.get();
        if (const auto* led = dynamic_cast<const widgets::CDynamicLED*>(model)) {
            PaintLed(dc, area, *led);
        } else if (auto* bar = dynamic_cast<widgets::CTextProgressCtrl*>(model)) {
            PaintTextProgress(window, dc, area, *bar);
        } else if (binding.calendar) {
            // The month calendar is a child that draws itself, so a repaint of this window only
            // brings it to the model's date.
            binding.calendar->Sync();
        } else if (binding.grid) {
            const auto font =
                reinterpret_cast<HFONT>(SendMessageW(GetParent(window), WM_GETFONT, 0, 0));
            binding.grid->Paint(dc, font);
        }
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK CustomProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Null until a binding is stored, so messages sent during creation fall through to the default
    // handling.
    auto* binding = reinterpret_cast<Binding*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_PAINT:
            if (binding != nullptr) {
                Paint(window, *binding);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            // This is the last message a window gets, so nothing can need the binding afterwards.
            // The stored pointer is cleared before the default handling runs.
            delete binding;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            if (binding != nullptr && binding->grid) {
                // A helper answers only the messages it wants; without an answer the default
                // handling takes over.
                if (const auto answer = binding->grid->Handle(message, w, l)) return *answer;
            }
            if (binding != nullptr && binding->calendar) {
                if (const auto answer = binding->calendar->Handle(message, w, l)) return *answer;
            }
            if (binding != nullptr && binding->ip) {
                if (const auto answer = binding->ip->Handle(message, w, l)) return *answer;
            }
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

void RegisterCustomWindowClasses() {
    // The static makes registration run once, however often this is called. The class asks for
    // double clicks, which windows do not get otherwise, and for a full repaint when the size
    // changes.
    static const bool registered =
        RegisterViewClass(kCustomClass, &CustomProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    (void)registered;
}

// The result fits the `customClass` argument of CreateControlWindow, where null leaves the framed
// placeholder. A new kind of custom control must be listed here, or AttachCustomWindow will pass
// it over.
const wchar_t* CustomWindowClass(std::string_view className) {
    if (className == widgets::CDynamicLED::kClassName ||
        className == widgets::CTextProgressCtrl::kClassName ||
        className == widgets::Property::CPropertyGrid::kClassName ||
        className == widgets::CCalendar::kClassName ||
        className == widgets::Property::CIPAddrCtrl::kClassName) {
        return kCustomClass;
    }
    return nullptr;
}

void AttachCustomWindow(HWND window, kit::Dialog& dialog, int id) {
    // Windows of other classes do not run CustomProc, so their user data is left alone.
    if (CustomWindowClass(dialog.control(id).customClass) == nullptr) return;
    auto* binding = new Binding{&dialog, id, nullptr, nullptr, nullptr, nullptr};
    const std::string& className = dialog.control(id).customClass;
    if (className == widgets::Property::CPropertyGrid::kClassName) {
        binding->grid = std::make_unique<GridWindow>(window, dialog, id);
    } else if (className == widgets::CCalendar::kClassName) {
        binding->calendar = std::make_unique<CalendarWindow>(window, dialog, id);
    } else if (className == widgets::Property::CIPAddrCtrl::kClassName) {
        // The model is looked up on each call instead of being kept, since the dialog's window or
        // the control may be gone by then.
        binding->ip = std::make_unique<IpAddrWindow>(window, [&dialog, id] {
            return dialog.HasWindow() && dialog.HasControl(id)
                       ? dialog.CustomAs<widgets::Property::CIPAddrCtrl>(id)
                       : nullptr;
        });
    }
    // Stored last, so that messages sent while the helpers are being built do not reach them half
    // made. From here on the window owns the binding.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(binding));
}

// The window is created hidden, and showing it is left to the caller. It shares ownership of
// `model` until it is destroyed.
HWND CreateIpAddrWindow(HWND parent, const RECT& bounds,
                        std::shared_ptr<widgets::Property::CIPAddrCtrl> model) {
    RegisterCustomWindowClasses();
    HWND window =
        CreateWindowExW(0, kCustomClass, L"", WS_CHILD | WS_TABSTOP, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    // Returning before the binding is made leaves nothing to free.
    if (window == nullptr) return nullptr;
    auto* binding = new Binding{nullptr, -1, nullptr, nullptr, nullptr, std::move(model)};
    binding->ip =
        std::make_unique<IpAddrWindow>(window, [ip = binding->ownIp.get()] { return ip; });
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(binding));
    return window;
}

}  // namespace win32view
