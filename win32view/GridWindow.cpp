#include "win32view/GridWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "kit/Dialog.h"
#include "win32view/GridEditors.h"
#include "win32view/GridInput.h"
#include "win32view/GridPainter.h"
#include "win32view/Text.h"

namespace win32view {

using widgets::Property::CPropertyGrid;

GridWindow::GridWindow(HWND window, kit::Dialog& dialog, int id)
    : window_(window), dialog_(dialog), id_(id) {
    // The grid paints all of its client area; its children (scroll bar, editors) stay clear.
    SetWindowLongPtrW(window_, GWL_STYLE, GetWindowLongPtrW(window_, GWL_STYLE) | WS_CLIPCHILDREN);
    CreateToolTip();
}

GridWindow::~GridWindow() {
    Release();
    if (editor_) editor_->Abandon();
    if (toolTip_ != nullptr) DestroyWindow(toolTip_);
}

// The tooltip watches the grid's mouse itself and asks the grid window for its text.
void GridWindow::CreateToolTip() {
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (toolTip_ == nullptr) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 400);  // long descriptions wrap
}

// The tool is the row under the mouse: a new row is a new tool, whose tip shows afresh.
void GridWindow::TrackToolTip(const CPropertyGrid& grid, int y) {
    if (toolTip_ == nullptr) return;
    const std::optional<int> row = grid.Layout().RowAt(y);
    if (row.value_or(-1) == tipRow_) return;
    tipRow_ = row.value_or(-1);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    if (row) {
        const kit::Rect r = grid.Layout().RowRect(*row);
        tool.rect = {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    SendMessageW(toolTip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The tooltip's text: the description of the item under the mouse (none for sections).
std::optional<LRESULT> GridWindow::OnNotify(const CPropertyGrid& grid, NMHDR& header) {
    if (toolTip_ == nullptr || header.hwndFrom != toolTip_ || header.code != TTN_GETDISPINFOW) {
        return editor_ ? editor_->Notify(header) : std::nullopt;
    }
    tipText_.clear();
    const auto& rows = grid.Layout().Rows();
    if (tipRow_ >= 0 && tipRow_ < static_cast<int>(rows.size()) &&
        !rows[static_cast<std::size_t>(tipRow_)].IsSection()) {
        const auto& place = rows[static_cast<std::size_t>(tipRow_)];
        tipText_ = Wide(grid.Sections()[static_cast<std::size_t>(place.section)]
                            .items[static_cast<std::size_t>(place.item)]
                            .description);
    }
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
    info.lpszText = tipText_.data();
    return 0;
}

std::shared_ptr<CPropertyGrid> GridWindow::Grid() {
    std::shared_ptr<CPropertyGrid> grid;
    if (dialog_.HasWindow() && dialog_.HasControl(id_)) {
        grid = std::dynamic_pointer_cast<CPropertyGrid>(dialog_.control(id_).model);
    }
    Adopt(grid);
    return grid;
}

void GridWindow::Adopt(const std::shared_ptr<CPropertyGrid>& grid) {
    if (adopted_.lock() == grid) return;
    Release();
    adopted_ = grid;
    if (!grid) return;
    grid->SetEditorHandler(
        [this](const widgets::Property::EditorRequest& request) { OpenEditor(request); });
    grid->SetEditorCloser([this] { CloseEditor(); });
}

void GridWindow::Release() {
    if (auto grid = adopted_.lock()) {
        grid->SetEditorHandler({});
        grid->SetEditorCloser({});
    }
    adopted_.reset();
}

void GridWindow::Paint(HDC dc, HFONT font) {
    retired_.clear();  // never inside an editor's own message: safe to delete here
    const auto grid = Grid();
    if (!grid) return;
    PaintPropertyGrid(window_, dc, font, *grid);
    SyncScrollBar(*grid);
}

// The scroll bar's positions are the grid's first rows: 0 to the last first row.
void GridWindow::SyncScrollBar(const CPropertyGrid& grid) {
    const auto& layout = grid.Layout();
    const int width = layout.Metrics().scrollBarWidth;
    if (scrollBar_ == nullptr) {
        scrollBar_ = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_VERT, 0, 0, width, 0,
                                     window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    RECT client{};
    GetClientRect(window_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = layout.MaxFirstRow() + layout.PageRows() - 1;
    info.nPage = static_cast<UINT>(layout.PageRows());
    info.nPos = layout.FirstRow();
    SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
    SetWindowPos(scrollBar_, nullptr, client.right - width, 0, width, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE |
                     (layout.ScrollBarShown() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// The grid opens an editor only once the last one is done with; one still showing is stale.
// Editors go to the retired list rather than being deleted: this may run inside one of their
// own messages.
void GridWindow::OpenEditor(const widgets::Property::EditorRequest& request) {
    if (editor_) {
        editor_->Abandon();
        retired_.push_back(std::move(editor_));
    }
    const auto grid = Grid();
    if (!grid) return;
    editor_ = OpenGridEditor(window_, dialog_, grid, request);
}

void GridWindow::CloseEditor() {
    if (!editor_) return;
    std::unique_ptr<GridEditor> editor = std::move(editor_);
    editor->Finish();
    retired_.push_back(std::move(editor));
}

// A printable character on an item that takes typing starts its text box; the others are
// grid keys (space flips a true/false item, + - * / open and close sections).
void GridWindow::OnChar(CPropertyGrid& grid, wchar_t character) {
    const bool printable = character >= L' ' && character != 0x7F;
    const std::string text = Utf8(std::wstring_view(&character, 1));
    if (printable && character != L' ' && grid.TypeText(text)) return;
    if (const auto key = GridKeyOfChar(character); key && grid.Key(*key)) return;
    if (printable) grid.TypeText(text);
}

std::optional<LRESULT> GridWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    const auto grid = Grid();
    if (!grid) return std::nullopt;
    const int x = GET_X_LPARAM(l);
    const int y = GET_Y_LPARAM(l);
    switch (message) {
        case WM_LBUTTONDOWN:
            SetFocus(window_);  // an open text box loses the focus and commits first
            SetCapture(window_);
            grid->MouseDown(x, y);
            return 0;
        case WM_MOUSEMOVE:
            TrackToolTip(*grid, y);
            if ((w & MK_LBUTTON) == 0) return std::nullopt;
            grid->MouseMove(x, y);
            SetCursor(LoadCursorW(nullptr, grid->DraggingSplit() ? IDC_SIZEWE : IDC_ARROW));
            return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();
            grid->MouseUp(x, y);
            return 0;
        case WM_LBUTTONDBLCLK:
            grid->DoubleClick(x, y);
            return 0;
        case WM_MOUSEWHEEL:
            grid->Wheel(GET_WHEEL_DELTA_WPARAM(w));
            return 0;
        case WM_VSCROLL: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(reinterpret_cast<HWND>(l), SB_CTL, &info);
            if (const auto first = ScrolledFirstRow(LOWORD(w), info.nTrackPos, grid->Layout())) {
                grid->ScrollTo(*first);
            }
            return 0;
        }
        case WM_GETDLGCODE:
            return GridDialogCode(reinterpret_cast<const MSG*>(l), grid->FocusItem() >= 0);
        case WM_KEYDOWN:
            if (const auto key = GridKeyOfVirtualKey(w); key && grid->Key(*key)) return 0;
            return std::nullopt;
        case WM_CHAR:
            OnChar(*grid, static_cast<wchar_t>(w));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*grid, *reinterpret_cast<NMHDR*>(l));
        default:
            return std::nullopt;
    }
}

}  // namespace win32view
