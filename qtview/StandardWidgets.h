#pragma once
// The widgets of the custom controls any dialog may use, by the class names their models
// give: LED, text progress bar, IP-address entry and calendar. Every QtHost starts with them.

#include "qtview/CustomControls.h"

namespace qtview {

CustomFactories StandardCustomFactories();

}  // namespace qtview
