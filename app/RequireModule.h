#pragma once
// The check every command that talks to the selected module begins with.

#include <cstdint>
#include <optional>

#include "app/MainContext.h"

namespace app {

// The selected module's address; without one shows "没有设备！" and gives nothing.
std::optional<std::uint8_t> RequireModule(MainContext& context);

}  // namespace app
