/*
 * Recognises the two write-all steps by the pending operation and shows refusals unless told
 * otherwise.
 */
#include "module/io/PanelRules.h"

namespace module {

bool WritingCalibrationSets(const app::LinkState& link) {
    return link.pendingOperation == 30005 || link.pendingOperation == 30006;
}

void Refuse(app::MainContext& context, const char* text, bool silent) {
    if (!silent) context.window.MessageBox(text);
}

}  // namespace module
