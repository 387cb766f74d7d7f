#include "dialogs/zigbee/ZigbeeFeature.h"

#include "app/ChildDialogs.h"
#include "app/MainWindowIds.h"
#include "dialogs/zigbee/ZigbeeProtocol.h"
#include "link/Tags.h"

namespace dialogs {
ZigbeeFeature::ZigbeeFeature(app::MainContext& context) : context_(context), dialog_(context) {
    context_.engine.hooks().zigbeeReply = [this] { ForwardReply(); };
}

std::vector<app::CommandHandler> ZigbeeFeature::Handlers() {
    return {{kit::Notify::Command, app::id::kZigbeeConfig, [this] { OpenDialog(); }}};
}

// The read is queued before the dialog opens, so its answer fills the dialog once it is up.
void ZigbeeFeature::OpenDialog() {
    app::RunChildDialog(context_, dialog_, [this](std::uint8_t address) {
        context_.engine.Queue(ReadZigbeeConfig(address), devlink::tag::kZigbee);
    });
}

// Synchronous, so that the dialog reads the receive buffer before the next reply fills it;
// an answer that arrives with the dialog closed goes nowhere.
void ZigbeeFeature::ForwardReply() {
    if (dialog_.HasWindow()) dialog_.SendMessage(WM_ZIGBEE_REPLY);
}

}  // namespace dialogs
