#pragma once
// The production workflow around a download (AppSettings::workflowState): what follows the
// end of a download, and the step that the one-shot timer 10 runs a second later. The steps
// themselves belong to the upgrade decision and the maintenance commands, reached through the
// engine's hooks; a step whose hook is empty does nothing.

#include <string>

#include "app/MainContext.h"

namespace upgrade {

// Workflow states (AppSettings::workflowState).
namespace workflow {
constexpr int kIdle = 0;
constexpr int kProgramDownload = 2;
constexpr int kBootImageDownload = 3;
constexpr int kIapDownload = 4;
constexpr int kRestoringDefaults = 5;
constexpr int kFailed = 255;
}  // namespace workflow

// The box after the boot image's download: the new boot loader starts only after a power cycle.
constexpr const char* kPowerCycleText = "请为设备重新上电，重新上完电后再点我！";

// Puts the step the production workflow has reached in the status line.
void ShowWorkflowStep(app::MainContext& context, const std::string& text);

// After a download has ended: in workflow states 4 and 2 the workflow goes on a second later,
// in state 3 also, after asking for the module to be powered up again; otherwise "升级完毕".
void ContinueAfterDownload(app::MainContext& context);

// Timer 10 (one shot, stopped here): state 4 downloads the ordered boot image, state 3 the
// ordered user program; state 2 says "等待下位机初始化结束", moves to state 5 and restores the
// module's defaults, whose answer in state 5 brings the final downloads.
void RunWorkflowStep(app::MainContext& context);

}  // namespace upgrade
