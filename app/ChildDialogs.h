#pragma once
// Opening an auxiliary dialog from the main window: the fields are transferred first (nothing
// happens when that fails), "没有设备！" without a selected module, and the I/O poll (timer 5)
// paused while the dialog is open, restarted at 300 ms after it closed.

#include <cstdint>
#include <functional>

#include "app/MainContext.h"
#include "kit/Dialog.h"

namespace app {

// Runs `dialog` modally. `before` gets the module's address once the poll has stopped (to
// queue the dialog's first reads). False when the dialog was not opened.
bool RunChildDialog(MainContext& context, kit::Dialog& dialog,
                    const std::function<void(std::uint8_t address)>& before = {});

}  // namespace app
