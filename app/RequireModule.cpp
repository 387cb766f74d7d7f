/*
 * Turns the optional current module into an address, or a message box and an empty result.
 */
#include "app/RequireModule.h"

namespace app {

std::optional<std::uint8_t> RequireModule(MainContext& context) {
    if (!context.link.currentModule) {
        context.window.MessageBox("没有设备！");
        return std::nullopt;
    }
    return context.link.currentModule->address;
}

}  // namespace app
