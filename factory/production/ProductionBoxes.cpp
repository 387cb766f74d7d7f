/*
 * Shows the production chain's boxes through the window's host: the diagnostic variant tests its
 * setting on each call and then takes the notice's path, so both look the same.
 */
#include "factory/production/ProductionBoxes.h"

#include "kit/Host.h"

namespace factory {

void NoticeBox(app::MainContext& context, const std::string& text) {
    context.window.host().ShowMessageBox(nullptr, text, "提示",
                                         kit::box::kOk | kit::box::kIconInformation);
}

void DiagnosticBox(app::MainContext& context, const std::string& text) {
    if (context.settings.diagnosticMode) NoticeBox(context, text);
}

std::string WithStoreError(const std::string& text, const std::string& storeError) {
    return storeError.empty() ? text : text + "\r\n" + storeError;
}

}  // namespace factory
