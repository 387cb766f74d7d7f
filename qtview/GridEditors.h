#pragma once
// The editors a property grid opens: the in-place text box and IP-address editor over the value
// cell, the list and month-calendar pop-ups under the row, and the date-and-time, folder,
// colour and font dialogs. Each reports back to the grid model through its Commit functions.

#include <QFont>
#include <QWidget>

#include <memory>

#include "widgets/PropertyGrid.h"

namespace kit {
class Dialog;
}

namespace qtview {

// Opens the editor `request` names for `grid`, shown by `view` in `dialog`'s window. In-place
// editors and pop-ups are returned (they delete themselves when done); dialogs run modally here
// and give null.
QWidget* OpenGridEditor(QWidget& view, kit::Dialog& dialog,
                        const std::shared_ptr<widgets::Property::CPropertyGrid>& grid,
                        const widgets::Property::EditorRequest& request);

// The font dialog's start from an item's font, and the item's font from the dialog's answer.
QFont ToQFont(const widgets::Property::FontValue& value);
widgets::Property::FontValue FromQFont(const QFont& font);

// Ends an editor as its own rules say when the grid closes it: the text box and the IP-address
// editor commit what they hold, the pop-ups close without a change.
void FinishGridEditor(QWidget& editor);
// Closes an editor left open when the grid has already moved on, without telling the grid.
void AbandonGridEditor(QWidget& editor);

}  // namespace qtview
