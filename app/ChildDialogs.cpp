/*
 * Wraps a modal dialog in a pause of the I/O poll.
 */
#include "app/ChildDialogs.h"

#include "app/MainWindowIds.h"
#include "app/RequireModule.h"

namespace app {

bool RunChildDialog(MainContext& context, kit::Dialog& dialog,
                    const std::function<void(std::uint8_t address)>& before) {
    kit::Dialog& window = context.window;
    if (!window.UpdateData(true)) return false;
    // Both refusals come before KillTimer, so a dialog that is not opened leaves the poll running.
    const auto address = RequireModule(context);
    if (!address) return false;
    window.KillTimer(timer::kIoPoll);
    if (before) before(*address);
    dialog.DoModal();
    window.SetTimer(timer::kIoPoll, 300);
    return true;
}

}  // namespace app
