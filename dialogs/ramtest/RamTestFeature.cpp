#include "dialogs/ramtest/RamTestFeature.h"

#include "app/MainWindowIds.h"

namespace dialogs {
namespace {

constexpr unsigned kIoPollMs = 300;

}  // namespace

RamTestFeature::RamTestFeature(app::MainContext& context) : context_(context), dialog_(context) {
    context.engine.hooks().ramTestReply = [this] {
        if (dialog_.HasWindow()) dialog_.SendMessage(WM_RAMTEST_REPLY);
    };
}

std::vector<app::CommandHandler> RamTestFeature::Handlers() {
    return {{kit::Notify::Command, app::id::kRamTest, [this] { Open(); }}};
}

void RamTestFeature::Open() {
    kit::Dialog& window = context_.window;
    if (!window.UpdateData(true)) return;
    if (!context_.link.currentModule) {
        window.MessageBox("没有设备！");
        return;
    }
    window.KillTimer(app::timer::kIoPoll);
    dialog_.DoModal();
    window.SetTimer(app::timer::kIoPoll, kIoPollMs);
}

}  // namespace dialogs
