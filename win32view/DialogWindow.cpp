/*
 * Shows a kit::Dialog as a system window with child windows for its controls and keeps the two in
 * step. The constructor chooses the font first, since the units taken from it size the frame and
 * place the children, and starts observing the dialog last. Input arrives as WM_COMMAND, becomes a
 * User... call in OnCommand, and the control is then painted from the model again; changes made by
 * the model come back through the observer methods. Both directions share applying_, which makes
 * OnCommand drop the notifications that writing to a control sets off. After Detach the dialog
 * pointer is null, so handlers test it before use.
 */
#include "win32view/DialogWindow.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <utility>
#include <vector>

#include "win32view/ControlWindows.h"
#include "win32view/CustomWindows.h"
#include "win32view/Text.h"
#include "win32view/WindowClass.h"

namespace win32view {
namespace {

constexpr wchar_t kWindowClass[] = L"RAZ6100SET.Dialog";
// The constructor and HeightChanged both hand these styles to AdjustWindowRectEx. They must match
// the styles the window is created with, or the client area comes out at the wrong size.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Faces tried when the template's font is missing, closest to the Song faces first.
constexpr std::array<const wchar_t*, 2> kCjkFallbacks{L"Noto Serif CJK SC", L"Noto Sans CJK SC"};

// The local static makes the registration run once, however many windows are made. The class
// starts with DefWindowProcW; the constructor puts WindowProc in its place once the object is tied
// to the window.
void RegisterWindowClass() {
    static const bool registered = RegisterViewClass(kWindowClass, DefWindowProcW);
    (void)registered;
}

// The minus sign asks for a character height, without the internal leading, instead of a cell
// height. The caller owns the font and has to delete it.
HFONT MakeFont(const std::wstring& face, int pixels) {
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

// The face the system really chose for `font`.
std::wstring ChosenFace(HDC dc, HFONT font) {
    const HGDIOBJ old = SelectObject(dc, font);
    std::array<wchar_t, LF_FACESIZE> face{};
    // CreateFontW gives a font even when the face is not installed, so asking the device context
    // what it really selected is how a missing face shows up.
    GetTextFaceW(dc, static_cast<int>(face.size()), face.data());
    SelectObject(dc, old);
    return face.data();
}

// This is the full cell height, ascent plus descent, so it can be larger than the pixel size given
// to MakeFont.
LONG FontHeight(HDC dc, HFONT font) {
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmHeight;
}

int SampleWidth(HDC dc, HFONT font) {
    const HGDIOBJ old = SelectObject(dc, font);
    const std::wstring sample = Wide(kit::kAverageWidthSample);
    SIZE size{};
    GetTextExtentPoint32W(dc, sample.c_str(), static_cast<int>(sample.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

// RECT holds edges, not sizes: x 10 with width 50 gives left 10 and right 60.
RECT ToRect(const kit::Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

DialogWindow::DialogWindow(kit::Dialog& dialog, WindowOptions options)
    : dialog_(&dialog), options_(std::move(options)) {
    RegisterWindowClass();
    RegisterCustomWindowClasses();
    ChooseFont();
    const kit::DialogTemplate& t = dialog.Template();
    RECT frame{0, 0, kit::HorizontalPixels(t.width, units_),
               kit::VerticalPixels(dialog.WindowHeight(), units_)};
    // Up to here the rectangle is the client area. This grows it by caption and borders, which
    // makes left and top negative, so the sizes below are differences of edges.
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    window_ = CreateWindowExW(kWindowExStyle, kWindowClass, Wide(dialog.Title()).c_str(),
                              kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                              frame.bottom - frame.top, options_.owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    // The pointer goes in before the procedure is switched, so WindowProc finds its object from
    // its first message on. Messages sent during creation have gone to DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    std::vector<HWND> groupBoxes;
    for (const kit::Control& control : dialog.Controls()) {
        HWND window = AddControl(control);
        if (window != nullptr && control.kind == kit::ControlKind::GroupBox) {
            groupBoxes.push_back(window);
        }
    }
    // Each new child goes below its elder siblings; group boxes are frames behind everything,
    // an outer one behind the ones inside it (the template lists it first).
    for (auto it = groupBoxes.rbegin(); it != groupBoxes.rend(); ++it) {
        // For boxes listed as A, B the loop sends B to the bottom and then A below it, which
        // leaves B in front of A.
        SetWindowPos(*it, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    dialog.SetObserver(this);
}

DialogWindow::~DialogWindow() {
    // The observer is removed first, so the dialog no longer calls into an object that is being
    // taken apart.
    Detach();
    if (window_ != nullptr) {
        // DestroyWindow still sends messages. With the pointer cleared, WindowProc passes them to
        // the default handling instead of this object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // Brushes and font go after the window, because the child windows use them for as long as they
    // exist.
    for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
    if (font_ != nullptr) DeleteObject(font_);
}

// With the template's face installed the units are measured, as Windows does; a fallback face
// is set to the template's nominal pixel size and laid out with a Song face's units.
void DialogWindow::ChooseFont() {
    const kit::DialogTemplate& t = dialog_->Template();
    const std::wstring wanted = Wide(t.fontName);
    HDC dc = GetDC(nullptr);
    font_ = MakeFont(wanted, kit::FontPixels(t.fontPoints));
    // An exact match of names means the template's face is installed. Any other name is a
    // substitute, whose widths would distort the layout.
    if (ChosenFace(dc, font_) == wanted) {
        units_ = {kit::AverageCharWidth(SampleWidth(dc, font_)),
                  static_cast<int>(FontHeight(dc, font_))};
    } else {
        for (const wchar_t* fallback : kCjkFallbacks) {
            HFONT candidate = MakeFont(fallback, kit::FontPixels(t.fontPoints));
            // The first fallback that is really installed replaces the substitute. When none is,
            // font_ keeps the substitute made above, so there is still a font to draw with.
            if (ChosenFace(dc, candidate) == fallback) {
                DeleteObject(font_);
                font_ = candidate;
                break;
            }
            DeleteObject(candidate);
        }
        units_ = kit::SongFaceUnits(t.fontPoints);
    }
    // Measured from the font finally kept, not taken from the units: a fallback face may be taller
    // than the Song face whose units place the controls.
    lineHeight_ = static_cast<int>(FontHeight(dc, font_));
    ReleaseDC(nullptr, dc);
}

HWND DialogWindow::ControlHandle(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void DialogWindow::Show() {
    // Centred over the owner, or the screen.
    RECT area{};
    if (options_.owner != nullptr) {
        GetWindowRect(options_.owner, &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT own{};
    GetWindowRect(window_, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // An owner from 100 to 900 and a window 400 wide give 100 + (800 - 400) / 2 = 300. A window
    // larger than its area could get a negative position, which becomes 0 to keep its caption
    // reachable.
    const int x = std::max(0, static_cast<int>(area.left + (area.right - area.left - width) / 2));
    const int y = std::max(0, static_cast<int>(area.top + (area.bottom - area.top - height) / 2));
    SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
}

// A second call does nothing, so the destructor can call this whether or not the owner already
// has. The window itself stays until destruction.
void DialogWindow::Detach() {
    if (dialog_ != nullptr) dialog_->SetObserver(nullptr);
    dialog_ = nullptr;
}

// When this returns true the message has already been translated and dispatched, so the caller's
// loop must not do either again.
bool DialogWindow::PreTranslate(MSG& message) {
    return IsDialogMessageW(window_, &message) != FALSE;
}

HWND DialogWindow::AddControl(const kit::Control& control) {
    const wchar_t* customClass =
        control.kind == kit::ControlKind::Custom ? CustomWindowClass(control.customClass) : nullptr;
    HWND window = CreateControlWindow(control, window_, ControlBounds(control), font_, customClass);
    if (window == nullptr) return nullptr;
    if (control.kind == kit::ControlKind::Custom && control.id >= 0) {
        AttachCustomWindow(window, *dialog_, control.id);
    }
    // Controls with a negative id get a window but no entry here, so several of them can share -1
    // without replacing one another. Paint cannot find them later; they keep what ApplyControl
    // shows now.
    if (control.id >= 0) controls_[control.id] = window;
    // Writing to a control can notify the parent at once, as an edit field does when its text is
    // set. The flag keeps OnCommand from taking that for input.
    applying_ = true;
    ApplyControl(window, control);
    applying_ = false;
    return window;
}

RECT DialogWindow::ControlBounds(const kit::Control& control) const {
    const kit::Rect px = kit::ToPixels(control.rect, units_);
    switch (control.kind) {
        case kit::ControlKind::DropDown:
            // The template height includes the open list; it gets room for a few items at least.
            return ToRect({px.x, px.y, px.width, std::max(px.height, lineHeight_ * 8)});
        case kit::ControlKind::Static:
        case kit::ControlKind::CheckBox:
        case kit::ControlKind::Radio: {
            // A border takes one edge above and one below the text: with edges of 2 pixels, a line
            // of 16 needs 20.
            const int frame =
                control.HasStyle(kit::style::kBorder) ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
            return ToRect(kit::FitOneLine(px, lineHeight_ + frame));
        }
        default:
            return ToRect(px);
    }
}

LRESULT CALLBACK DialogWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // There is no object before the constructor stores it and after the destructor clears it.
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    return self->Handle(message, w, l);
}

LRESULT DialogWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
            return 0;
        case DM_GETDEFID: {
            const int id = DefaultButton();
            // The dialog keys ask for this on Enter. An answer of 0 lacks DC_HASDEFID, and the
            // system then sends IDOK, which OnCommand handles.
            return id < 0 ? 0 : MAKELRESULT(id, DC_HASDEFID);
        }
        case WM_CLOSE:
            if (dialog_ != nullptr) dialog_->UserCancel();
            // Returning without the default handling keeps the window open, since DefWindowProcW
            // would destroy it.
            return 0;
        case WM_GETFONT:  // the dialog's font, which custom controls paint with
            return reinterpret_cast<LRESULT>(font_);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            // The default handling runs first: it sets the standard colours in the device context
            // and gives the brush OnColour returns when the dialog names no colour.
            return OnColour(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l),
                            DefWindowProcW(window_, message, w, l));
        case WM_SETCURSOR:
            if (options_.busy && options_.busy()) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                // TRUE ends the search for a cursor. Children whose default handling asks the
                // parent first therefore show the waiting cursor too.
                return TRUE;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(window_, message, w, l);
}

void DialogWindow::OnCommand(int id, unsigned code, HWND from) {
    if (dialog_ == nullptr || applying_) return;
    if (from == nullptr || !dialog_->HasControl(id)) {
        // Enter and Esc, given by the system's dialog keys.
        if (id == IDOK) {
            dialog_->UserOk();
        } else if (id == IDCANCEL) {
            dialog_->UserCancel();
        }
        return;
    }
    const kit::Control& control = dialog_->control(id);
    // Read before the dialog hears of the input, so the comparison below sets what the window
    // shows against what the model still holds. Both messages give -1 when nothing is selected,
    // which Select ignores.
    const int shown = control.kind == kit::ControlKind::DropDown
                          ? static_cast<int>(SendMessageW(from, CB_GETCURSEL, 0, 0))
                          : static_cast<int>(SendMessageW(from, LB_GETCURSEL, 0, 0));
    switch (MapNotification(control.kind, id, code, shown == control.selection, lists_)) {
        case ControlInput::Click:
            dialog_->UserClick(id);
            break;
        case ControlInput::Edit:
            dialog_->UserEdit(id, WindowText(from));
            break;
        case ControlInput::Select:
            if (shown >= 0) dialog_->UserSelect(id, shown);
            break;
        case ControlInput::DropDown:
            dialog_->UserDropDown(id);
            break;
        case ControlInput::None:
            return;
    }
    // The call above may have led to Detach or changed the control, so Resync looks it up again by
    // id.
    Resync(id);
}

LRESULT DialogWindow::OnColour(HDC dc, HWND control, LRESULT standard) {
    const int id = GetDlgCtrlID(control);
    if (dialog_ == nullptr || !dialog_->HasControl(id)) return standard;
    const std::optional<kit::Colour> colour = dialog_->ControlColour(dialog_->control(id));
    if (!colour) return standard;
    const COLORREF rgb = RGB(colour->red, colour->green, colour->blue);
    // A new colour enters the map as null and gets its brush once. The system does not delete a
    // brush returned from these messages, so it is kept for reuse until the destructor.
    HBRUSH& brush = brushes_[rgb];
    if (brush == nullptr) brush = CreateSolidBrush(rgb);
    // The brush fills the control and this colours the ground behind the letters. They must agree,
    // or the text stands in a box of another colour.
    SetBkColor(dc, rgb);
    return reinterpret_cast<LRESULT>(brush);
}

// The window may already show more than the model accepted (a check box the model refused to
// toggle, a disabled control): after every input it shows the model again.
void DialogWindow::Resync(int id) {
    if (dialog_ == nullptr || !dialog_->HasControl(id)) return;
    Paint(dialog_->control(id));
}

void DialogWindow::Paint(const kit::Control& control) {
    HWND window = ControlHandle(control.id);
    if (window == nullptr) return;
    applying_ = true;
    ApplyControl(window, control);
    applying_ = false;
    // The dialog may colour a control by its state.
    InvalidateRect(window, nullptr, TRUE);
}

// The first matching button in the dialog's order wins. Negative ids are skipped, as -1 means
// there is none.
int DialogWindow::DefaultButton() const {
    if (dialog_ == nullptr) return -1;
    for (const kit::Control& c : dialog_->Controls()) {
        if (c.kind == kit::ControlKind::Button && c.HasStyle(kit::style::kDefault) && c.id >= 0) {
            return c.id;
        }
    }
    return -1;
}

void DialogWindow::ControlChanged(const kit::Control& control) {
    Paint(control);
}

void DialogWindow::TitleChanged(const std::string& title) {
    SetWindowTextW(window_, Wide(title).c_str());
}

// The top edge stays where it is; only the bottom edge moves.
void DialogWindow::HeightChanged(int heightUnits) {
    RECT client{};
    GetClientRect(window_, &client);
    // The present client width is kept and the new height replaces the old one, before the frame
    // is added as in the constructor.
    RECT frame{0, 0, client.right, kit::VerticalPixels(heightUnits, units_)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32view
