#pragma once
// The editors a property grid opens in its window: the text box (texts and numbers) and the
// IP-address entry over the value cell, the list of choices and the month calendar under the
// row, and the dialog editors (GridDialogEditors). Each reports back to the grid model through
// its Commit functions.

#include <windows.h>

#include <memory>
#include <optional>

#include "widgets/PropertyGrid.h"

namespace kit {
class Dialog;
}

namespace win32view {

class GridEditor {
  public:
    virtual ~GridEditor() = default;
    // The grid closes the editor: the text box commits what it holds, the list closes without
    // a change.
    virtual void Finish() = 0;
    // The grid has moved on: the editor goes without telling it.
    virtual void Abandon() = 0;
    // A notification the editor's control sent to the grid window; none when not the editor's.
    virtual std::optional<LRESULT> Notify(const NMHDR&) { return std::nullopt; }
};

// The editor `request` names, as a child of the grid's `view` window showing a control of
// `dialog`. The dialog editors run to their end here and give null.
std::unique_ptr<GridEditor> OpenGridEditor(
    HWND view, kit::Dialog& dialog, const std::shared_ptr<widgets::Property::CPropertyGrid>& grid,
    const widgets::Property::EditorRequest& request);

}  // namespace win32view
