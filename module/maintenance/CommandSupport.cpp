#include "module/maintenance/CommandSupport.h"

#include "link/Frames.h"
#include "link/Tags.h"

namespace module {

std::optional<std::uint8_t> RequireModule(app::MainContext& context) {
    if (!context.link.currentModule) {
        context.window.MessageBox("没有设备！");
        return std::nullopt;
    }
    return context.link.currentModule->address;
}

void QueueParameterRead(app::MainContext& context, std::uint8_t address) {
    context.engine.Queue(devlink::ParameterRead(address), devlink::tag::kParameterRead);
    context.engine.Queue(devlink::DeviceVersionRead(address), devlink::tag::kDeviceVersion);
}

}  // namespace module
