#pragma once
// What a script sees of a control: its text; for a list the selected item; for a check box or
// radio button 0 or 1; for an LED "on" or "off" and its colour code; for a text progress bar
// the text it shows.

#include <string>

#include "kit/Control.h"

namespace script {

std::string ControlText(const kit::Control& control);

}  // namespace script
