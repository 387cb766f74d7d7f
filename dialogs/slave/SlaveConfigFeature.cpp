#include "dialogs/slave/SlaveConfigFeature.h"

#include "app/ChildDialogs.h"
#include "app/MainWindowIds.h"

namespace dialogs {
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
    app::RunChildDialog(context_, dialog_,
                        [this](std::uint8_t address) { dialog_.QueueReadAll(address); });
}

}  // namespace dialogs
