/*
 * Queues the two reads one after the other, without waiting for an answer in between or checking
 * the address.
 */
#include "module/maintenance/CommandSupport.h"

#include "link/Frames.h"
#include "link/Tags.h"

namespace module {

void QueueParameterRead(app::MainContext& context, std::uint8_t address) {
    context.engine.Queue(devlink::ParameterRead(address), devlink::tag::kParameterRead);
    context.engine.Queue(devlink::DeviceVersionRead(address), devlink::tag::kDeviceVersion);
}

}  // namespace module
