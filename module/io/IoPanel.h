#pragma once
// The main window's live I/O panel: shows each I/O poll answer and handles the output
// buttons, the analogue-output groups and the high-speed inputs and outputs.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"

namespace module {

class IoPanel final : public app::Feature {
  public:
    // Takes the engine's I/O-image hook.
    explicit IoPanel(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void AddOutputHandlers(std::vector<app::CommandHandler>& handlers);
    void AddAnalogueHandlers(std::vector<app::CommandHandler>& handlers);
    void AddHighSpeedHandlers(std::vector<app::CommandHandler>& handlers);

    app::MainContext& context_;
};

}  // namespace module
