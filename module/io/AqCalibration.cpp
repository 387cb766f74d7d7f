/*
 * Queues the frames that drive an analogue output to a calibration point or store a value for that
 * point. Both operations first ask AqRefusal, which also guarantees the current module whose
 * address they use. Nothing here waits for an answer; the tag queued with each frame tells the two
 * channels apart.
 */
#include "module/io/AqCalibration.h"

#include <string>

#include "app/MainWindowIds.h"
#include "link/Crc.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "module/io/PanelRules.h"
#include "module/parameters/TextNumbers.h"

namespace module {
namespace {

// The refusal that stops an operation on the analogue outputs, or none.
const char* AqRefusal(const app::MainContext& context) {
    if (!context.link.currentModule) return kNoDevice;
    if (context.window.Check(app::id::kSetEnd) == 0) return kAqNotAllowed;
    return nullptr;
}

app::AqMode CalibrationMode(const app::MainContext& context, int channel) {
    // Channel 1 takes its mode from the module state's flags, channel 0 from the selection in the
    // window.
    if (channel == 1) return app::AqModeOf(context.link.moduleState.aqFlags, 1);
    switch (context.window.Selection(app::id::kAq0Mode)) {
        case 0:
            return app::AqMode::Voltage;
        case 1:
            return app::AqMode::Current;
        // Any other selection index counts as switched, which WriteCalibrationPoint refuses.
        default:
            return app::AqMode::Switched;
    }
}

const std::string& PointText(const app::MainFields& f, int channel, std::uint8_t item) {
    // Any item other than kAqFullValue picks the zero text.
    const bool full = item == devlink::kAqFullValue;
    if (channel == 0) return full ? f.aq0Full : f.aq0Zero;
    return full ? f.aq1Full : f.aq1Zero;
}

}  // namespace

void DriveAqPoint(app::MainContext& context, int channel, std::uint8_t point) {
    if (const char* refusal = AqRefusal(context)) {
        Refuse(context, refusal);
        return;
    }
    const auto channelByte = static_cast<std::uint8_t>(channel);
    context.engine.Queue(
        devlink::AqPointOutput(context.link.currentModule->address, channelByte, point),
        channel == 0 ? devlink::tag::kAq0Point : devlink::tag::kAq1Point);
}

bool WriteCalibrationPoint(app::MainContext& context, int channel, std::uint8_t item) {
    const bool silent = WritingCalibrationSets(context.link);
    if (const char* refusal = AqRefusal(context)) {
        Refuse(context, refusal, silent);
        return false;
    }
    // On failure the write ends before the fields are read, with nothing queued.
    if (!context.window.UpdateData(true)) return false;
    const double x = LeadingDecimal(PointText(context.fields, channel, item));
    std::uint16_t value = 0;
    switch (CalibrationMode(context, channel)) {
        case app::AqMode::Voltage:
            value = devlink::RoundTenths(x);
            break;
        case app::AqMode::Current:
            // Current is scaled to counts before rounding, whereas a voltage is rounded as
            // entered.
            value = devlink::RoundTenths(x * kCountsPerMilliamp);
            break;
        case app::AqMode::Switched:
            // A switched channel has no calibration value to convert, so it is refused before a
            // frame is built.
            Refuse(context, kSwitchedChannel, silent);
            return false;
    }
    const auto channelByte = static_cast<std::uint8_t>(channel);
    context.engine.Queue(
        devlink::AqCalibrationValue(context.link.currentModule->address, channelByte, item, value),
        channel == 0 ? devlink::tag::kAq0Calibration : devlink::tag::kAq1Calibration);
    // True means that the frame was handed to the engine, not that the module has acknowledged it.
    return true;
}

}  // namespace module
