#pragma once
// Applying one parameter of a text to the main window, and the two corrections that follow a
// whole text. Only fields and list selections change; sending to the module is the caller's
// business, and so is showing the fields.

#include <string>
#include <string_view>

#include "app/MainContext.h"
#include "factory/texts/ParameterVocabulary.h"

namespace factory {

constexpr const char* kUnknownNameText = "怎么还有不认识的? ";
// A list value that no item begins with; the name and the value follow. The list is left
// without a selection, and a parameter write keeps the module's own setting for it.
constexpr const char* kNoMatchingItemText = "没有相符的选项，模块保留原值: ";
// A value that a field of the parameter block cannot carry; the name, the value and the
// field's range follow. The field keeps what it held.
constexpr const char* kRefusedValueText = "参数值不合法，未采用: ";

// Applies `value` (UTF-8, not empty) under `name` read in `naming`: a text field takes the
// value unchanged when the parameter write can carry it (kRefusedValueText otherwise), a list the
// item found by SelectByPrefix (kNoMatchingItemText when none is), an analogue mode list "电压",
// "电流" or otherwise "开出", a calibration point or order field its text. An unrecognised name
// shows kUnknownNameText followed by the name and changes nothing.
void ApplyParameter(app::MainContext& context, std::string_view name, const std::string& value,
                    Naming naming);

// Selects the first item of list `id` that begins with `value` (ASCII letters in any case),
// looking from the second item to the last and then at the first; clears the selection and
// returns false when no item does (an empty value matches none).
bool SelectByPrefix(kit::Dialog& window, int id, std::string_view value);

// Puts each pair of stored calibration points back in its place when a text had them the
// wrong way round: a current-mode value above 1000 next to a voltage-mode value below 100
// (compared as single-precision numbers) are exchanged. AQ0 zero, AQ0 full scale, AQ1 zero,
// AQ1 full scale, in that order.
void SwapMisplacedAqPoints(app::ModuleState& state);

// Copies the stored calibration points of the mode each analogue mode list shows into the
// visible fields (1057/1058 for AQ0, 1066/1067 for AQ1); a switched output or a list without
// selection leaves its fields alone.
void ShowAqPoints(app::MainContext& context);

}  // namespace factory
