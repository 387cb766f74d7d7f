/*
 * Joins the clock group and the single commands into one feature. The engine's restore hook runs
 * the same method as the button, including its question to the user.
 */
#include "module/maintenance/MaintenanceFeature.h"

namespace module {

MaintenanceFeature::MaintenanceFeature(app::MainContext& context)
    : clock_(context), commands_(context) {
    // Both hooks capture `this`, so the feature must outlive their use.
    context.engine.hooks().clockAnswer = [this] { clock_.ShowAnswer(); };
    context.engine.hooks().restoreDefaults = [this] { commands_.RestoreDefaults(); };
}

std::vector<app::CommandHandler> MaintenanceFeature::Handlers() {
    std::vector<app::CommandHandler> handlers;
    clock_.AddHandlers(handlers);
    commands_.AddHandlers(handlers);
    return handlers;
}

}  // namespace module
