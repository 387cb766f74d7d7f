#pragma once
// Pictures of open dialogs, for documentation and for checking layouts by eye.

#include <string>

namespace kit {
class Dialog;
}

namespace qtview {

// Renders the open window of `dialog` (run or shown by a QtHost) into a PNG file at `path`,
// `scale` times its size in pixels (1.5: as on a screen set to 150%). False when the dialog has
// no open window or the file cannot be written.
bool GrabPng(const kit::Dialog& dialog, const std::string& path, double scale = 1.0);

}  // namespace qtview
