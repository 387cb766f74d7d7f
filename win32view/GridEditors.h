#pragma once
// The editors a property grid opens in its window: the text box over the value cell (texts,
// numbers and IP addresses) and the list of choices under the row. Each reports back to the
// grid model through its Commit functions.

#include <windows.h>

#include <memory>

#include "widgets/PropertyGrid.h"

namespace win32view {

class GridEditor {
  public:
    virtual ~GridEditor() = default;
    // The grid closes the editor: the text box commits what it holds, the list closes without
    // a change.
    virtual void Finish() = 0;
    // The grid has moved on: the editor goes without telling it.
    virtual void Abandon() = 0;
};

// The editor `request` names, as a child of the grid's `view` window, or null for editors
// this view does not have (the request is then cancelled).
std::unique_ptr<GridEditor> OpenGridEditor(
    HWND view, const std::shared_ptr<widgets::Property::CPropertyGrid>& grid,
    const widgets::Property::EditorRequest& request);

}  // namespace win32view
