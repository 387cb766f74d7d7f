#include "dialogs/calibration/AutoAdjustFeature.h"

#include "app/ChildDialogs.h"
#include "app/MainWindowIds.h"

namespace calibration {

AutoAdjustFeature::AutoAdjustFeature(app::MainContext& context)
    : context_(context),
      timer_(context.window.host()),
      comm_{context.window.host(), timer_, &context.window},
      dialog_(context, comm_, context.order.aqResults),
      verification_(context.order.aqResults, context.fields.deviceNumber) {
    // The parameter record reads the kept results by name; the order download forgets them.
    context_.verification = &verification_;
    app::EngineHooks& hooks = context_.engine.hooks();
    // Synchronous, so that the dialog reads the receive buffer before the next reply fills it.
    hooks.calibrationReply = [this] {
        if (dialog_.HasWindow()) dialog_.SendMessage(WM_CALIB_REPLY);
    };
    hooks.calibrationTimeout = [this] {
        if (dialog_.HasWindow()) dialog_.OnModuleTimeout();
    };
}

std::vector<app::CommandHandler> AutoAdjustFeature::Handlers() {
    return {{kit::Notify::Command, app::id::kAqCalibration, [this] { OpenDialog(); }}};
}

// After the dialog, whichever way it closed: its clean-up, then the link opened again (the
// port, the identify poll and with it the device-version check) as after any change of
// module.
void AutoAdjustFeature::OpenDialog() {
    const bool opened = app::RunChildDialog(
        context_, dialog_, [this](std::uint8_t) { context_.link.calibrationMode = true; });
    if (!opened) return;
    dialog_.AfterClose();
    context_.engine.OpenLink();
}

}  // namespace calibration
