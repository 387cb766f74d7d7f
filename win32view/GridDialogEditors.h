#pragma once
// The property grid's editors that run as modal dialogs: the date-and-time dialog, the folder
// browser, the colour and the font dialogs of the system. Each starts from the item's value and
// commits what the person chose, or cancels the editor when the dialog is cancelled.

#include <windows.h>

#include "widgets/PropertyGrid.h"

namespace kit {
class Dialog;
}

namespace win32view {

// Runs the dialog `request` names for the grid in `view`, owned by the view's top window.
// A host that shows no dialogs gets the editor cancelled without one.
void RunGridDialogEditor(HWND view, const kit::Dialog& dialog,
                         widgets::Property::CPropertyGrid& grid,
                         const widgets::Property::EditorRequest& request);

// The font value as the system's font dialog takes it, and back.
LOGFONTW LogFontOf(const widgets::Property::FontValue& value);
widgets::Property::FontValue FontValueOf(const LOGFONTW& font);

SYSTEMTIME SystemTimeOf(const widgets::Property::DateTimeValue& value);
widgets::Property::DateTimeValue DateTimeOf(const SYSTEMTIME& time);

}  // namespace win32view
