#pragma once
// The message boxes of the production chain. Diagnostic boxes tell what the chain decides and
// appear only in diagnostic mode; notices always appear. Both have no owner, the caption
// "提示" and the information icon.

#include <string>

#include "app/MainContext.h"

namespace factory {

void DiagnosticBox(app::MainContext& context, const std::string& text);
void NoticeBox(app::MainContext& context, const std::string& text);

// `text`, followed on its own line by the store's error when there is one.
std::string WithStoreError(const std::string& text, const std::string& storeError);

}  // namespace factory
