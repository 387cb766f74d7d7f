#pragma once
// The two parameter downloads of production: the order parameters of the command line's
// order text (button 1390 once the module runs the ordered program) and the device's
// final-tuning parameters from the factory database (button 1391). Both also run unattended
// at the end of the upgrade chain, final tuning first. Each applies its text to the window and
// leaves the module writes in the request queue.

#include <functional>

#include "app/MainContext.h"

namespace factory {

// Applies the order text, shows the calibration points of the selected modes, queues the four
// calibration-point writes (AQ0 zero, AQ0 full scale, AQ1 zero, AQ1 full scale) and the
// parameter-block write, then says "下载参数完成！".
void DownloadOrderParameters(app::MainContext& context);

// Fetches the final-tuning text of the device number in the window off the window's thread;
// once the store has answered, applies it, starts the write-all sequence from the fields and
// calls `done` (when given) with true once the sequence runs. A device without a text, or a
// store that cannot answer, is reported and nothing changes; points the write-all refuses are
// applied but not written: false.
void DownloadFinalTuning(app::MainContext& context, std::function<void(bool)> done = {});

}  // namespace factory
