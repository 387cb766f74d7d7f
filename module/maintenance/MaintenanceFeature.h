#pragma once
// The main window's maintenance commands: the clock group and the buttons that send single
// commands to the module.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "module/maintenance/ClockCommands.h"
#include "module/maintenance/ModuleCommands.h"

namespace module {

class MaintenanceFeature final : public app::Feature {
  public:
    // Takes the engine's clock-answer hook.
    explicit MaintenanceFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

  private:
    ClockCommands clock_;
    ModuleCommands commands_;
};

}  // namespace module
