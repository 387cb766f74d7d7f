#pragma once
// The system's message box and file dialogs for the Win32 host, and the conversions between
// the kit's forms and theirs.

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

#include "kit/Host.h"

namespace win32view {

// The MessageBoxW style of a kit box: the kit's button and icon values are the system's; a box
// without an owner window is task-modal, so that it blocks every window of the program.
UINT MessageBoxStyle(unsigned type, bool owned);
// The kit's answer for what MessageBoxW returned: the ids are the system's; anything else (the
// box could not be shown) is the button Esc would give, the last of the set.
int MessageBoxAnswer(unsigned type, int shown);

// The kit's filter ("说明|*.BIN|All|*.*||") in the form of OPENFILENAMEW::lpstrFilter: UTF-16,
// each part ended by a NUL, the whole by a second NUL. Empty filters give an empty text.
std::wstring DialogFilter(std::string_view kitFilter);

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned type);
// A file-open or file-save dialog; the chosen path as UTF-8, nothing when cancelled.
std::optional<std::string> ShowFileDialog(HWND owner, const kit::FileDialogRequest& request);

}  // namespace win32view
