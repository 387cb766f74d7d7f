#include "dialogs/zigbee/ZigbeeFeature.h"

#include "app/MainWindowIds.h"
#include "dialogs/zigbee/ZigbeeProtocol.h"
#include "link/Tags.h"

namespace dialogs {
namespace {

constexpr unsigned kIoPollMs = 300;

}  // namespace

ZigbeeFeature::ZigbeeFeature(app::MainContext& context) : context_(context), dialog_(context) {
    context_.engine.hooks().zigbeeReply = [this] { ForwardReply(); };
}

std::vector<app::CommandHandler> ZigbeeFeature::Handlers() {
    return {{kit::Notify::Command, app::id::kZigbeeConfig, [this] { OpenDialog(); }}};
}

// The read is queued before the dialog opens, so its answer fills the dialog once it is up.
void ZigbeeFeature::OpenDialog() {
    if (!context_.link.currentModule) {
        context_.window.MessageBox("没有设备！");
        return;
    }
    if (!context_.window.UpdateData(true)) return;
    context_.window.KillTimer(app::timer::kIoPoll);
    context_.engine.Queue(ReadZigbeeConfig(context_.link.currentModule->address),
                          devlink::tag::kZigbee);
    dialog_.DoModal();
    context_.window.SetTimer(app::timer::kIoPoll, kIoPollMs);
}

// Synchronous, so that the dialog reads the receive buffer before the next reply fills it;
// an answer that arrives with the dialog closed goes nowhere.
void ZigbeeFeature::ForwardReply() {
    if (dialog_.HasWindow()) dialog_.SendMessage(WM_ZIGBEE_REPLY);
}

}  // namespace dialogs
