#pragma once
// The readers of the parameter texts. Each applies its text to the main window parameter by
// parameter (ApplyParameter); texts are UTF-8 here, with "€" (U+20AC, the byte 0x80 of code
// page 936) between name and value.
//
// - Line text (project files, final-tuning texts): one "name€value|" a line, lines ending in
//   CR LF, a line "~" between groups; file names.
// - Item list (the order text of the command line): "name€value" items separated by "|", an
//   item starting with "~" opens a group; order names, values normalised ("500K bps" is
//   "500K", "8位" is "8", "电流输出" is "电流").
// - Description file: 42 or 43 tokens separated by "€", tokens 3 to 36 at fixed meanings;
//   file names.

#include <string>
#include <string_view>

#include "app/MainContext.h"

namespace factory {

// Applies every well-formed line of `text`; lines without "€" before their first "|", or with
// an empty name or value, are skipped silently. Then puts swapped calibration points back.
// Changes fields only. Always true.
bool ParseLineList(app::MainContext& context, std::string_view text);

// Applies every item of the order text `text` with its value normalised; items without "€"
// or with an empty name or value are skipped. Then puts swapped calibration points back.
// Changes fields only. Always true.
bool ParseItemList(app::MainContext& context, std::string_view text);

// Order-text value as the lists take it: the text before the character in front of "bps",
// the text before "位", each trimmed; then "电流输出", "电压输出", "开关量输出" become "电流",
// "电压", "开关".
std::string NormaliseOrderValue(std::string_view value);

// With 42 or 43 tokens, applies tokens 3 to 36 and shows the fields: true. Otherwise changes
// nothing: false.
bool ParseDescriptionFile(app::MainContext& context, std::string_view text);

}  // namespace factory
