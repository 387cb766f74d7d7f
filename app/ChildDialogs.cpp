#include "app/ChildDialogs.h"

#include "app/MainWindowIds.h"

namespace app {

bool RunChildDialog(MainContext& context, kit::Dialog& dialog,
                    const std::function<void(std::uint8_t address)>& before) {
    kit::Dialog& window = context.window;
    if (!window.UpdateData(true)) return false;
    if (!context.link.currentModule) {
        window.MessageBox("没有设备！");
        return false;
    }
    window.KillTimer(timer::kIoPoll);
    if (before) before(context.link.currentModule->address);
    dialog.DoModal();
    window.SetTimer(timer::kIoPoll, 300);
    return true;
}

}  // namespace app
