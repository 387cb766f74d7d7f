#pragma once
// What most maintenance commands share: the parameter read that follows a command which
// changes the module's parameters.

#include <cstdint>

#include "app/MainContext.h"

namespace module {

// Queues the parameter-block read (0x7F, tag 10003) and the device-version read (0x03 at
// 0x048C, tag 10014) to `address`.
void QueueParameterRead(app::MainContext& context, std::uint8_t address);

}  // namespace module
