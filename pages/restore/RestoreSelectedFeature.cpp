#include "pages/restore/RestoreSelectedFeature.h"

#include <array>

#include "app/MainWindowIds.h"
#include "link/Tags.h"
#include "pages/restore/CResumeParamDlg.h"

namespace pages {

devlink::Frame RestoreSelectedFrame(std::uint8_t address, std::uint16_t guard, std::uint8_t mask) {
    const std::array<std::uint8_t, 3> payload{static_cast<std::uint8_t>(guard >> 8),
                                              static_cast<std::uint8_t>(guard & 0xFFU), mask};
    return devlink::BuildFrame(address, devlink::fn::kRestoreParameters, payload);
}

std::vector<app::CommandHandler> RestoreSelectedFeature::Handlers() {
    return {{kit::Notify::Command, app::id::kRestoreSelected, [this] { RestoreSelected(); }}};
}

// The fields take no part: the dialog supplies the mask. Its answer (0x96) is shown by the
// engine.
void RestoreSelectedFeature::RestoreSelected() {
    if (!context_.link.currentModule) {
        context_.window.MessageBox("没有设备！");
        return;
    }
    CResumeParamDlg dialog(context_.window.host(), &context_.window);
    if (dialog.DoModal() != kit::kIdOk) return;
    // The module may have been dropped while the dialog was open.
    if (!context_.link.currentModule) return;
    context_.engine.Queue(RestoreSelectedFrame(context_.link.currentModule->address,
                                               context_.settings.restoreGuard, dialog.mask()),
                          devlink::tag::kRestoreSelected);
}

}  // namespace pages
