#include "win32view/GridEditors.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "widgets/IPAddrCtrl.h"
#include "win32view/CustomWindows.h"
#include "win32view/GridDialogEditors.h"
#include "win32view/GridInput.h"
#include "win32view/Text.h"

namespace win32view {
namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::EditorKind;
using widgets::Property::EditorRequest;
using widgets::Property::GridKey;
using GridRef = std::weak_ptr<CPropertyGrid>;

constexpr int kVisibleLines = 8;  // lines of the list shown before it scrolls

// A child control of the grid window, subclassed so that its keys and focus reach the editor.
class ChildEditor : public GridEditor {
  public:
    ChildEditor(HWND view, GridRef grid) : view_(view), grid_(std::move(grid)) {}
    ~ChildEditor() override {
        if (window_ != nullptr) {
            RemoveWindowSubclass(window_, &ChildEditor::Proc, 0);
            DestroyWindow(window_);
        }
    }
    ChildEditor(const ChildEditor&) = delete;
    ChildEditor& operator=(const ChildEditor&) = delete;

    void Abandon() override { Done(); }

  protected:
    void Create(const wchar_t* className, DWORD style, const RECT& bounds) {
        Adopt(CreateWindowExW(0, className, L"", WS_CHILD | style, bounds.left, bounds.top,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, view_,
                              nullptr, GetModuleHandleW(nullptr), nullptr));
    }
    // Takes `window`, a hidden child of the view, as the editor's control.
    void Adopt(HWND window) {
        window_ = window;
        SendMessageW(window_, WM_SETFONT,
                     static_cast<WPARAM>(SendMessageW(GetParent(view_), WM_GETFONT, 0, 0)), FALSE);
        SetWindowSubclass(window_, &ChildEditor::Proc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    void Show() {
        ShowWindow(window_, SW_SHOW);
        SetFocus(window_);
    }
    // Hides the control, giving the focus back to the grid; true the first time only.
    bool Done() {
        if (done_) return false;
        done_ = true;
        if (GetFocus() == window_) SetFocus(view_);
        ShowWindow(window_, SW_HIDE);
        return true;
    }
    // The subclass's handling of `message`, or none for the control's own.
    virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM w, LPARAM l) = 0;

    HWND view_;
    GridRef grid_;
    HWND window_ = nullptr;

  private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                 DWORD_PTR self) {
        auto* editor = reinterpret_cast<ChildEditor*>(self);
        if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        if (!editor->done_) {
            if (const auto answer = editor->OnMessage(message, w, l)) return *answer;
        }
        return DefSubclassProc(window, message, w, l);
    }

    bool done_ = false;
};

// The borderless text box over the value cell. Enter and Tab give the focus back to the grid;
// Escape puts the starting text back first. Up, Down, Page Up and Page Down commit the text and
// move the grid's focus, so that the focus never moves under an open box. Losing the focus,
// whatever the cause, commits the text once.
class TextEditor final : public ChildEditor {
  public:
    TextEditor(HWND view, GridRef grid, const EditorRequest& request)
        : ChildEditor(view, std::move(grid)), start_(Wide(request.text)) {
        const RECT bounds{request.cell.x + 1, request.cell.y + 2,
                          request.cell.x + request.cell.width,
                          request.cell.y + request.cell.height};
        Create(L"EDIT", ES_AUTOHSCROLL, bounds);
        SetWindowTextW(window_, start_.c_str());
        const auto end = static_cast<LPARAM>(start_.size());
        SendMessageW(window_, EM_SETSEL, static_cast<WPARAM>(end), end);
        Show();
    }

    void Finish() override {
        const int length = GetWindowTextLengthW(window_);
        std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            std::max(GetWindowTextW(window_, text.data(), length + 1), 0)));
        if (!Done()) return;
        if (auto g = grid_.lock()) g->CommitEdit(Utf8(text));
    }

  private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM w, LPARAM) override {
        if (message == WM_KILLFOCUS) {
            Finish();
            return std::nullopt;
        }
        if (message == WM_CHAR && (w == L'\r' || w == L'\t' || w == 0x1B)) return 0;  // no beep
        if (message != WM_KEYDOWN) return std::nullopt;
        if (w == VK_UP || w == VK_DOWN || w == VK_PRIOR || w == VK_NEXT) {
            const GridRef grid = grid_;
            Finish();
            if (auto g = grid.lock()) g->Key(*GridKeyOfVirtualKey(w));
            return 0;
        }
        if (w == VK_ESCAPE) SetWindowTextW(window_, start_.c_str());
        if (w == VK_RETURN || w == VK_TAB || w == VK_ESCAPE) {
            Finish();
            return 0;
        }
        return std::nullopt;
    }

    std::wstring start_;
};

// The list of choices under the row (over it when the window has no room below): a click or
// Enter picks a line, Escape or losing the focus closes the list without a change.
class ListEditor final : public ChildEditor {
  public:
    ListEditor(HWND view, GridRef grid, const EditorRequest& request)
        : ChildEditor(view, std::move(grid)) {
        Create(L"LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {});
        for (const std::string& line : request.lines) {
            SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(line).c_str()));
        }
        SendMessageW(window_, LB_SETCURSEL, static_cast<WPARAM>(request.line), 0);
        Place(request.cell);
        Show();
    }

    void Finish() override {
        if (Done()) {
            if (auto g = grid_.lock()) g->CancelEditor();
        }
    }

  private:
    void Place(const kit::Rect& cell) {
        RECT client{};
        GetClientRect(view_, &client);
        const int lines = std::clamp(static_cast<int>(SendMessageW(window_, LB_GETCOUNT, 0, 0)), 1,
                                     kVisibleLines);
        const int height =
            lines * static_cast<int>(SendMessageW(window_, LB_GETITEMHEIGHT, 0, 0)) + 2;
        int top = cell.y + cell.height;
        if (top + height > client.bottom) top = std::max(0, cell.y - height);
        MoveWindow(window_, cell.x, top, cell.width, height, FALSE);
    }

    void Pick() {
        const auto line = static_cast<int>(SendMessageW(window_, LB_GETCURSEL, 0, 0));
        if (!Done()) return;
        if (auto g = grid_.lock()) {
            if (line >= 0) {
                g->CommitList(line);
            } else {
                g->CancelEditor();
            }
        }
    }

    std::optional<LRESULT> OnMessage(UINT message, WPARAM w, LPARAM l) override {
        switch (message) {
            case WM_KILLFOCUS:
                Finish();
                return std::nullopt;
            case WM_LBUTTONUP:
                DefSubclassProc(window_, message, w, l);
                Pick();
                return 0;
            case WM_KEYDOWN:
                if (w == VK_RETURN) Pick();
                if (w == VK_ESCAPE || w == VK_TAB) Finish();
                return w == VK_RETURN || w == VK_ESCAPE || w == VK_TAB ? std::optional<LRESULT>(0)
                                                                       : std::nullopt;
            case WM_CHAR:
                return w == L'\r' || w == 0x1B || w == L'\t' ? std::optional<LRESULT>(0)
                                                             : std::nullopt;
            default:
                return std::nullopt;
        }
    }
};

// The IP-address entry over the value cell, with a model of its own owned by the grid's dialog:
// losing the focus, Enter or Tab commit the address it holds (an incomplete one changes
// nothing); Escape closes it without a change.
class IpEditor final : public ChildEditor {
  public:
    IpEditor(HWND view, kit::Dialog& dialog, GridRef grid, const EditorRequest& request)
        : ChildEditor(view, std::move(grid)),
          model_(std::make_shared<widgets::Property::CIPAddrCtrl>(dialog)) {
        if (const auto g = grid_.lock()) {
            const widgets::Property::GridItem* item = g->FindItem(request.itemId);
            const auto packed = static_cast<std::uint32_t>(item ? item->value.integer : 0);
            model_->SetAddress(
                {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                 static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 24)});
        }
        const kit::Rect& c = request.cell;
        Adopt(CreateIpAddrWindow(view, {c.x, c.y, c.x + c.width, c.y + c.height}, model_));
        Show();
    }

    void Finish() override {
        const widgets::Property::IpAddressReading reading = model_->GetAddress(false);
        if (!Done()) return;
        if (const auto g = grid_.lock()) g->CommitAddress(reading);
    }

  private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM w, LPARAM) override {
        if (message == WM_KILLFOCUS) {
            Finish();
            return std::nullopt;
        }
        const bool leaves = w == VK_RETURN || w == VK_TAB || w == VK_ESCAPE;
        if (message == WM_CHAR && (w == L'\r' || w == L'\t' || w == 0x1B)) return 0;  // no beep
        if (message != WM_KEYDOWN || !leaves) return std::nullopt;
        if (w == VK_ESCAPE) {
            if (Done()) {
                if (auto g = grid_.lock()) g->CancelEditor();
            }
        } else {
            Finish();
        }
        return 0;
    }

    std::shared_ptr<widgets::Property::CIPAddrCtrl> model_;
};

// The month calendar under the row (over it when the window has no room below), its right edge
// at the value cell's: picking a day or Enter commits the date shown, keeping the item's time;
// Escape or losing the focus closes it without a change.
class CalendarEditor final : public ChildEditor {
  public:
    CalendarEditor(HWND view, GridRef grid, const EditorRequest& request)
        : ChildEditor(view, std::move(grid)), itemId_(request.itemId) {
        Create(MONTHCAL_CLASSW, WS_BORDER, {});
        if (const auto g = grid_.lock()) {
            if (const auto* item = g->FindItem(itemId_)) {
                SYSTEMTIME shown = SystemTimeOf(item->value.date);
                SendMessageW(window_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
            }
        }
        Place(request.cell);
        Show();
    }

    void Finish() override {
        if (Done()) {
            if (auto g = grid_.lock()) g->CancelEditor();
        }
    }

    std::optional<LRESULT> Notify(const NMHDR& header) override {
        if (header.hwndFrom != window_ || header.code != MCN_SELECT) return std::nullopt;
        Commit(reinterpret_cast<const NMSELCHANGE&>(header).stSelStart);
        return 0;
    }

  private:
    void Place(const kit::Rect& cell) {
        RECT client{};
        GetClientRect(view_, &client);
        RECT size{};
        SendMessageW(window_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
        const int width = size.right - size.left + 2;
        const int height = size.bottom - size.top + 2;
        int top = cell.y + cell.height;
        if (top + height > client.bottom) top = std::max(0, cell.y - height);
        const int left = std::max(0, cell.x + cell.width - width);
        MoveWindow(window_, left, top, width, height, FALSE);
    }

    void Commit(const SYSTEMTIME& picked) {
        if (!Done()) return;
        const auto g = grid_.lock();
        if (!g) return;
        widgets::Property::DateTimeValue value;
        if (const auto* item = g->FindItem(itemId_)) value = item->value.date;
        value.year = picked.wYear;
        value.month = picked.wMonth;
        value.day = picked.wDay;
        g->CommitDate(value);
    }

    std::optional<LRESULT> OnMessage(UINT message, WPARAM w, LPARAM) override {
        if (message == WM_KILLFOCUS) {
            Finish();
            return std::nullopt;
        }
        if (message == WM_CHAR && (w == L'\r' || w == 0x1B)) return 0;  // no beep
        if (message != WM_KEYDOWN || (w != VK_RETURN && w != VK_ESCAPE)) return std::nullopt;
        if (w == VK_ESCAPE) {
            Finish();
            return 0;
        }
        SYSTEMTIME shown{};
        SendMessageW(window_, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
        Commit(shown);
        return 0;
    }

    int itemId_;
};

}  // namespace

std::unique_ptr<GridEditor> OpenGridEditor(HWND view, kit::Dialog& dialog,
                                           const std::shared_ptr<CPropertyGrid>& grid,
                                           const EditorRequest& request) {
    switch (request.kind) {
        case EditorKind::InPlaceText:
            return std::make_unique<TextEditor>(view, grid, request);
        case EditorKind::IpAddress:
            return std::make_unique<IpEditor>(view, dialog, grid, request);
        case EditorKind::List:
            return std::make_unique<ListEditor>(view, grid, request);
        case EditorKind::Calendar:
            return std::make_unique<CalendarEditor>(view, grid, request);
        default:
            RunGridDialogEditor(view, dialog, *grid, request);
            return nullptr;
    }
}

}  // namespace win32view
