#pragma once
// The parameter block on the main window's form: read from the fields and lists for a write,
// and shown from a read answer. Callers transfer the controls first and show the fields after.

#include "app/MainContext.h"
#include "module/parameters/ModulePara.h"
#include "module/parameters/ParameterFrames.h"

namespace module {

// The block the form describes. Calibration points, the aqFlags bits the mode lists do not set,
// and every port or mode setting whose list has no selection keep the values of `lastRead`.
CModulePara ParaFromForm(const app::MainContext& context, const CModulePara& lastRead);

// The write request's other numbers, from the fields.
ParameterNumbers NumbersFromForm(const app::MainFields& fields);

// Shows a read answer: fields, port and mode lists, flash indicators (lit red for a set flag,
// green for a clear one), the force-run box, the device number and each analogue output's
// points, output indicator and buttons for its mode.
void ShowParameterAnswer(app::MainContext& context, const ParameterAnswer& answer);

}  // namespace module
