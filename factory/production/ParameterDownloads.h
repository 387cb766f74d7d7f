#pragma once
// The final-tuning download of production: the device's final-tuning parameters from the
// factory database (button 1391, and unattended at the end of the upgrade chain, before the
// order download). It applies its text to the window and leaves the module writes in the
// request queue.

#include "app/MainContext.h"

namespace factory {

// Fetches the final-tuning text of the device number in the window, applies it and starts the
// write-all sequence from the fields: true once the sequence runs. A device without a text, or
// a store that cannot answer, is reported and nothing changes; points the write-all refuses are
// applied but not written, by it or a later order download: false.
bool DownloadFinalTuning(app::MainContext& context);

}  // namespace factory
