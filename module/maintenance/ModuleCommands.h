#pragma once
// The maintenance buttons that send one command to the module: restore the defaults, save and
// restore the system parameters, clear the PLC program, switch the LED-board detection, test
// the Run LED and force the module to run. The module's answers are shown by the engine.

#include <cstdint>
#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"

namespace module {

class ModuleCommands {
  public:
    explicit ModuleCommands(app::MainContext& context) : context_(context) {}

    // Buttons 1327, 1172, 1171, 1129, 1128, 1130 and check boxes 1132, 1170.
    void AddHandlers(std::vector<app::CommandHandler>& handlers);
    // Button 1327; also the production workflow's step after an upgrade (no question in
    // workflow state 5).
    void RestoreDefaults();

  private:
    void SaveParameters();
    void RestoreParameters();
    void ClearProgram();
    void DetectLedBoard(std::uint8_t on);
    void TestRunLed();
    void ForceRun();

    app::MainContext& context_;
};

}  // namespace module
