#pragma once
// File-dialog details that differ between the Windows form the dialogs are written in and Qt.

#include <string>
#include <string_view>

namespace qtview {

// Converts the Windows filter form, description and pattern pairs separated by '|' and ended
// by an empty description ("描述 (*.BIN)|*.BIN|All Files (*.*)|*.*||"), to Qt's form
// ("描述 (*.BIN);;All Files (*)"). Each description shows its own patterns in parentheses,
// because Qt reads them from there; ';' between patterns becomes a space and "*.*" becomes "*"
// (on Windows it matches names without a dot too). An empty filter gives an empty string.
std::string ToQtFilter(std::string_view windowsFilter);

// `path` with "." + `extension` appended when its file name has no extension; unchanged when
// `extension` is empty.
std::string WithDefaultExtension(std::string path, std::string_view extension);

}  // namespace qtview
