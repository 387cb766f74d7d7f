#pragma once
// The main window's LED indicators: flash-parameter flags (blue), inputs (red) and outputs
// (green).

#include "kit/Dialog.h"

namespace app {

// Gives every indicator its LED model, round, steady, 500 ms period, and switches it off.
void AttachIndicators(kit::Dialog& window);

// Gives the flash-parameter indicators 1340 to 1354 their look again without a state, so that
// they show their on colour until the parameter block sets them.
void ResetFlashIndicators(kit::Dialog& window);

// Shows `state` (0 off, 1 on) on indicator `id`.
void SetIndicator(kit::Dialog& window, int id, int state);

}  // namespace app
