#pragma once
// Pictures of open dialogs, for documentation and for checking layouts by eye.

#include <string>

namespace kit {
class Dialog;
}

namespace qtview {

// Renders the open window of `dialog` (run or shown by a QtHost) into a PNG file at `path`.
// False when the dialog has no open window or the file cannot be written.
bool GrabPng(const kit::Dialog& dialog, const std::string& path);

}  // namespace qtview
