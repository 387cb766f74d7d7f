#pragma once
// What a feature of the main window may reach: its controls, fields and link state, the
// transaction engine, the process-wide records and the parameter texts' state. Everything lives as
// long as the window.

#include "app/AppSettings.h"
#include "app/BackgroundWork.h"
#include "app/CalibrationVerification.h"
#include "app/LinkState.h"
#include "app/MainFields.h"
#include "app/TransactionEngine.h"
#include "kit/Dialog.h"

namespace app {

struct MainContext {
    kit::Dialog& window;
    MainFields& fields;
    LinkState& link;
    TransactionEngine& engine;
    AppSettings& settings;
    DeviceLimits& limits;
    OrderContext& order;
    ParameterTexts& texts;
    // The calibration dialog's verification readings; null while the tool has no such dialog.
    VerificationValues* verification = nullptr;
    // Runs the factory database's calls off the window's thread; set by the main window.
    BackgroundWork* background = nullptr;
    // The settings file's full path: the unit events' spool lies beside it.
    std::string settingsPath{};
};

// Tells the production's event log about a step of the unit; nothing without production.
inline void TellUnitEvent(MainContext& context, const char* step, const char* outcome,
                          const std::string& detail) {
    if (const auto& tell = context.engine.hooks().unitEvent) tell(step, outcome, detail);
}

}  // namespace app
