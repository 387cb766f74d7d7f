#include "upgrade/WorkflowSteps.h"

#include "app/MainWindowIds.h"

namespace upgrade {
namespace {

using workflow::kBootImageDownload;
using workflow::kIapDownload;
using workflow::kProgramDownload;
using workflow::kRestoringDefaults;

constexpr unsigned kStepDelayMs = 1000;

// The boot image lies in the current directory, named after the ordered boot version.
std::string BootImagePath(const app::OrderContext& order) {
    return "./" + order.bootVersion + ".bin";
}

}  // namespace

void ShowWorkflowStep(app::MainContext& context, const std::string& text) {
    context.fields.status = text;
    context.window.SetText(app::id::kStatusLine, text);
}

void ContinueAfterDownload(app::MainContext& context) {
    switch (context.settings.workflowState) {
        case kIapDownload:
        case kProgramDownload:
            break;
        case kBootImageDownload:
            context.window.MessageBox(kPowerCycleText);
            break;
        default:
            context.window.MessageBox("升级完毕");
            return;
    }
    // The polls rest until the step: a request the module cannot answer now would hold the
    // step back for its whole reply time-out.
    context.link.chainStepPending = true;
    context.window.SetTimer(app::timer::kWorkflowStep, kStepDelayMs);
}

void RunWorkflowStep(app::MainContext& context) {
    context.window.KillTimer(app::timer::kWorkflowStep);
    context.link.chainStepPending = false;
    const app::EngineHooks& hooks = context.engine.hooks();
    switch (context.settings.workflowState) {
        case kIapDownload:
            if (hooks.startFileDownload) hooks.startFileDownload(BootImagePath(context.order));
            break;
        case kBootImageDownload:
            if (hooks.downloadOrderedImage) hooks.downloadOrderedImage();
            break;
        case kProgramDownload:
            context.window.MessageBox("等待下位机初始化结束");
            context.settings.workflowState = kRestoringDefaults;
            ShowWorkflowStep(context, "自动升级：恢复默认参数");
            if (hooks.restoreDefaults) hooks.restoreDefaults();
            break;
        default:
            break;
    }
}

}  // namespace upgrade
