/*
 * Opens the RAM-test dialog from the main window and forwards the engine's RAM-test reply to it.
 */
#include "dialogs/ramtest/RamTestFeature.h"

#include "app/ChildDialogs.h"
#include "app/MainWindowIds.h"

namespace dialogs {
RamTestFeature::RamTestFeature(app::MainContext& context) : context_(context), dialog_(context) {
    // The hook captures this object, which must therefore live as long as the hook can be called.
    context.engine.hooks().ramTestReply = [this] {
        if (dialog_.HasWindow()) dialog_.SendMessage(WM_RAMTEST_REPLY);
    };
}

std::vector<app::CommandHandler> RamTestFeature::Handlers() {
    return {{kit::Notify::Command, app::id::kRamTest, [this] { Open(); }}};
}

void RamTestFeature::Open() {
    app::RunChildDialog(context_, dialog_);
}

}  // namespace dialogs
