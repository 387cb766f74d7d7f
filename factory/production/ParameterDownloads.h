#pragma once
// The final-tuning download of production: the device's final-tuning parameters from the
// factory database (button 1391, and unattended at the end of the upgrade chain, before the
// order download). It applies its text to the window and leaves the module writes in the
// request queue.

#include <functional>

#include "app/MainContext.h"

namespace factory {

// Fetches the final-tuning text of the device number in the window off the window's thread;
// once the store has answered, applies it, starts the write-all sequence from the fields and
// calls `done` (when given) with true once the sequence runs. A device without a text, or a
// store that cannot answer, is reported and nothing changes; points the write-all refuses are
// applied but not written: false.
void DownloadFinalTuning(app::MainContext& context, std::function<void(bool)> done = {});

}  // namespace factory
