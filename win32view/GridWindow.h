#pragma once
// The window of a property grid: paints the grid, passes the person's mouse, keys, wheel and
// scroll bar to the grid model, and hosts the editors the model asks for (GridEditors).

#include <windows.h>

#include <memory>
#include <optional>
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

    HWND window_;
    kit::Dialog& dialog_;
    int id_;
    HWND scrollBar_ = nullptr;
    std::weak_ptr<widgets::Property::CPropertyGrid> adopted_;
    std::unique_ptr<GridEditor> editor_;
    std::vector<std::unique_ptr<GridEditor>> retired_;  // done, deleted at the next paint
};

}  // namespace win32view
