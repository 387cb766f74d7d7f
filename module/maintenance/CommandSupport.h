#pragma once
// What most maintenance commands share: the selected module they are sent to, and the
// parameter read that follows a command which changes the module's parameters.

#include <cstdint>
#include <optional>

#include "app/MainContext.h"

namespace module {

// The selected module's address; without one shows "没有设备！" and gives nothing.
std::optional<std::uint8_t> RequireModule(app::MainContext& context);

// Queues the parameter-block read (0x7F, tag 10003) and the device-version read (0x03 at
// 0x048C, tag 10014) to `address`.
void QueueParameterRead(app::MainContext& context, std::uint8_t address);

}  // namespace module
