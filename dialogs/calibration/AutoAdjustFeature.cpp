#include "dialogs/calibration/AutoAdjustFeature.h"

#include "app/ChildDialogs.h"
#include "app/MainWindowIds.h"

namespace calibration {

AutoAdjustFeature::AutoAdjustFeature(app::MainContext& context)
    : context_(context),
      timer_(context.window.host()),
      comm_{context.window.host(), timer_, &context.window},
      dialog_(context, comm_, context.order.aqResults),
      verification_(context.order.aqResults) {
    // The project file and the parameter record read and write the kept results by name.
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

void AutoAdjustFeature::OpenDialog() {
    app::RunChildDialog(context_, dialog_,
                        [this](std::uint8_t) { context_.link.calibrationMode = true; });
    context_.link.calibrationMode = false;
}

}  // namespace calibration
