#pragma once
// The main window's dialog template (680 by 470 dialog units).

#include "kit/Template.h"

namespace app {

constexpr int kMainWindowTemplateId = 102;

kit::DialogTemplate MainWindowTemplate();

}  // namespace app
