#pragma once
// The words the unit events are written with, read back by the reports: the steps of the
// production chain and what became of them. A step that takes time is written twice, when it
// starts and when it ends (done or failed), so its duration can be read from the two times.

namespace app::events {

constexpr const char* kChain = "chain";  // the unit's production begins ("started")
constexpr const char* kDownload = "download";
constexpr const char* kPowerCycle = "power-cycle";
constexpr const char* kRestore = "restore";
constexpr const char* kFinalTuning = "final-tuning";
constexpr const char* kOrder = "order";
constexpr const char* kCalibration = "calibration";
constexpr const char* kUpload = "upload";  // "done" ends the unit's production

constexpr const char* kStarted = "started";
constexpr const char* kDone = "done";
constexpr const char* kFailed = "failed";
constexpr const char* kCollision = "collision";

// A calibration event's detail begins with the output ("AQ0", "AQ1") and names the readings
// taken before the points were written as "before=R1,R2,..." (decimal numbers).
constexpr const char* kBeforeReadings = "before=";

}  // namespace app::events
