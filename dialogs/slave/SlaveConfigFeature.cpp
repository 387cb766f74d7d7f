#include "dialogs/slave/SlaveConfigFeature.h"

#include "app/MainWindowIds.h"

namespace dialogs {
namespace {

constexpr unsigned kIoPollMs = 300;

}  // namespace

SlaveConfigFeature::SlaveConfigFeature(app::MainContext& context)
    : context_(context), dialog_(context) {
    context.engine.hooks().slaveReply = [this] {
        if (dialog_.HasWindow()) dialog_.SendMessage(WM_SLAVE_REPLY);
    };
}

std::vector<app::CommandHandler> SlaveConfigFeature::Handlers() {
    return {{kit::Notify::Command, app::id::kSlaveConfig, [this] { Open(); }}};
}

// The button stays enabled after the module was dropped until another one is found; without
// a module there is nothing to read, so the dialog is not shown.
void SlaveConfigFeature::Open() {
    kit::Dialog& window = context_.window;
    if (!window.UpdateData(true)) return;
    if (!context_.link.currentModule) {
        window.MessageBox("没有设备！");
        return;
    }
    window.KillTimer(app::timer::kIoPoll);
    dialog_.QueueReadAll(context_.link.currentModule->address);
    dialog_.DoModal();
    window.SetTimer(app::timer::kIoPoll, kIoPollMs);
}

}  // namespace dialogs
