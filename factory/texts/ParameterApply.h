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

// Applies `value` (UTF-8, not empty) under `name` read in `naming`: a text field takes the
// value unchanged, a list the item found by SelectByPrefix, an analogue mode list "电压",
// "电流" or otherwise "开出", a calibration point or order field its text. An unrecognised
// name shows kUnknownNameText followed by the name and changes nothing.
void ApplyParameter(app::MainContext& context, std::string_view name, const std::string& value,
                    Naming naming);

// Selects the first item of list `id` that begins with `value` (ASCII letters in any case),
// looking from the second item to the last and then at the first; clears the selection when
// no item does.
void SelectByPrefix(kit::Dialog& window, int id, std::string_view value);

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
