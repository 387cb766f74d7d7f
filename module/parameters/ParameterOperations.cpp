/*
 * Turns the form's contents into tagged requests on the engine's queue; the answers are handled
 * elsewhere. A parameter write checks the texts, then the numbers, and stops at the first refusal,
 * before the shared block or the queue is touched. Calibration points are taken from the fields as
 * they stand, so the controls must have been transferred before; WriteParameters does that as its
 * first step.
 */
#include "module/parameters/ParameterOperations.h"

#include <string>

#include "link/Crc.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "module/parameters/FieldRanges.h"
#include "module/parameters/ParameterChecks.h"
#include "module/parameters/ParameterForm.h"
#include "module/parameters/ParameterFrames.h"
#include "module/parameters/TextNumbers.h"

namespace module {
namespace {

// 4 mA becomes 1000 and 20 mA becomes 5000.
constexpr double kCurrentScale = 250.0;  // raw counts per mA

// One analogue point: its place in the module, the field holding its text and the tag its request
// is queued under. The member pointer lets a single loop handle both outputs.
struct CalibrationPoint {
    std::uint8_t channel;
    std::uint8_t item;
    std::string app::MainFields::*text;
    int tag;
};

// In the order of their "写入" buttons 1063, 1064, 1068, 1069: the answer to the last one
// (AQ1 full scale) is the one the write-all sequence waits for.
const CalibrationPoint kCalibrationPoints[] = {
    {0, devlink::kAqZeroValue, &app::MainFields::aq0Zero, devlink::tag::kAq0Calibration},
    {0, devlink::kAqFullValue, &app::MainFields::aq0Full, devlink::tag::kAq0Calibration},
    {1, devlink::kAqZeroValue, &app::MainFields::aq1Zero, devlink::tag::kAq1Calibration},
    {1, devlink::kAqFullValue, &app::MainFields::aq1Full, devlink::tag::kAq1Calibration},
};

}  // namespace

ParameterOperations::ParameterOperations(app::MainContext& context, CModulePara& para)
    : context_(context), para_(para) {}

void ParameterOperations::ReadParameters() {
    if (!context_.link.currentModule) return;
    const std::uint8_t address = context_.link.currentModule->address;
    context_.engine.Queue(devlink::ParameterRead(address), devlink::tag::kParameterRead);
    context_.engine.Queue(devlink::DeviceVersionRead(address), devlink::tag::kDeviceVersion);
}

bool ParameterOperations::WriteParameters() {
    if (!context_.window.UpdateData(true) || !context_.link.currentModule) return false;
    // Both checks come before `para_` is assigned, so a refused form leaves the last known block
    // as it was.
    if (const auto refusal = FirstFieldRefusal(context_.fields)) {
        context_.window.MessageBox(*refusal);
        return false;
    }
    const ParameterNumbers numbers = NumbersFromForm(context_.fields);
    if (const auto refusal = FirstRefusal(numbers)) {
        context_.window.MessageBox(std::string(*refusal));
        return false;
    }
    // The old block supplies what the form does not set, such as the calibration points, so it is
    // passed in before being replaced.
    para_ = ParaFromForm(context_, para_);
    context_.link.moduleState.aqFlags = para_.aqFlags;
    context_.engine.Queue(
        ParameterWriteRequest(context_.link.currentModule->address, para_, numbers),
        devlink::tag::kParameterWrite);
    ShowFields();
    ReadParameters();
    return true;
}

bool ParameterOperations::WriteCalibrationPoints(app::AqMode mode) {
    if (!context_.link.currentModule || context_.fields.setEnd == 0) return false;
    const std::uint8_t address = context_.link.currentModule->address;
    const double scale = mode == app::AqMode::Current ? kCurrentScale : 1.0;
    for (const CalibrationPoint& point : kCalibrationPoints) {
        // A text without digits counts as 0 and is still sent as a point.
        const double value = LeadingDecimal(context_.fields.*point.text) * scale;
        context_.engine.Queue(devlink::AqCalibrationValue(address, point.channel, point.item,
                                                          devlink::RoundTenths(value)),
                              point.tag);
    }
    return true;
}

void ParameterOperations::ShowFields() {
    context_.window.UpdateData(false);
}

}  // namespace module
