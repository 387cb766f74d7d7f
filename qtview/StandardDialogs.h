#pragma once
// The real message box and file dialog, shown modally over `owner` (may be null).

#include <optional>
#include <string>

#include "kit/Host.h"

class QWidget;

namespace qtview {

// A QMessageBox with the buttons and icon of `type` (kit::box) and Chinese button texts;
// returns the button pressed (kit::kIdOk, kIdCancel, kIdYes, kIdNo).
int ExecMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned type);

// A QFileDialog for opening an existing file or saving one; the chosen path, or nothing when
// cancelled. On save, a name without an extension gets the request's default extension.
std::optional<std::string> ExecFileDialog(QWidget* owner, const kit::FileDialogRequest& request);

}  // namespace qtview
