#pragma once
// The dialog in which a `Text` item's value is edited: a multi-line edit filled with the value
// and the grid's OK and Cancel captions, built in memory.

#include <optional>
#include <string>

#include "kit/Dialog.h"

namespace widgets::Property {

constexpr int kTextDialogEdit = 1000;

// Runs the dialog owned by `owner`, titled `title`; the edited text on OK, nothing on Cancel.
std::optional<std::string> EditTextInDialog(kit::Dialog& owner, const std::string& title,
                                            const std::string& text, const std::string& ok,
                                            const std::string& cancel);

}  // namespace widgets::Property
