#pragma once
// The window of a property grid: paints the grid, passes the person's mouse, keys, wheel and
// scroll bar to the grid model, shows each item's description as its tooltip, and hosts the
// editors the model asks for (GridEditors).

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "widgets/PropertyGrid.h"

namespace kit {
class Dialog;
}

namespace win32view {

class GridEditor;

class GridWindow {
  public:
    // `window` shows custom control `id` of `dialog`, which must outlive this.
    GridWindow(HWND window, kit::Dialog& dialog, int id);
    ~GridWindow();
    GridWindow(const GridWindow&) = delete;
    GridWindow& operator=(const GridWindow&) = delete;

    void Paint(HDC dc, HFONT font);
    // The answer to `message`, or none when the window's default handling is to answer it.
    std::optional<LRESULT> Handle(UINT message, WPARAM w, LPARAM l);

  private:
    std::shared_ptr<widgets::Property::CPropertyGrid> Grid();
    void Adopt(const std::shared_ptr<widgets::Property::CPropertyGrid>& grid);
    void Release();
    void SyncScrollBar(const widgets::Property::CPropertyGrid& grid);
    void OpenEditor(const widgets::Property::EditorRequest& request);
    void CloseEditor();
    void OnChar(widgets::Property::CPropertyGrid& grid, wchar_t character);
    void CreateToolTip();
    void TrackToolTip(const widgets::Property::CPropertyGrid& grid, int y);
    std::optional<LRESULT> OnNotify(const widgets::Property::CPropertyGrid& grid, NMHDR& header);

    HWND window_;
    kit::Dialog& dialog_;
    int id_;
    HWND scrollBar_ = nullptr;
    HWND toolTip_ = nullptr;  // one tool the size of the row under the mouse
    int tipRow_ = -1;
    std::wstring tipText_;
    std::weak_ptr<widgets::Property::CPropertyGrid> adopted_;
    std::unique_ptr<GridEditor> editor_;
    std::vector<std::unique_ptr<GridEditor>> retired_;  // done, deleted at the next paint
};

}  // namespace win32view
