#pragma once
// The main window's link fields: what the transaction engine and the windows that talk to the
// module share (child dialogs read and write them through the main window).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ModuleState.h"
#include "link/SerialLink.h"
#include "link/SerialQueue.h"

namespace app {

// A module found by the identify poll.
struct CModule {
    std::uint8_t address = 0;
};

struct LinkState {
    std::array<std::uint8_t, devlink::kBlockSize> rxBuffer{};  // the reply being handled
    int rxLength = 0;
    std::array<std::uint8_t, devlink::kBlockSize> frameBuffer{};  // copy of the frame in flight
    int currentLength = 0;
    int currentTag = 0;
    std::array<std::uint8_t, devlink::kBlockSize> lastSent{};
    int lastSentLength = 0;
    int lastSentTag = 0;
    bool awaitingReply = false;  // the last frame sent has had neither answer nor time-out

    devlink::CSerialQueue queue;
    std::vector<CModule> modules;  // in the order found; list 1010 holds their names
    std::optional<CModule> currentModule;
    // Counts changes of the selected module (another address, or one selected after the
    // selected one was lost): what was read from "the module" holds while it stays the same.
    unsigned selectionCount = 0;
    int pollAddress = 0;

    unsigned commCount = 0;   // frames sent since the module was selected
    unsigned errorCount = 0;  // reply time-outs and corrupt long blocks since the selection
    int pendingOperation = 0;
    bool calibrationMode = false;
    int moduleKind = 0;       // 1 MXLW6100, 0 RAZ6100
    ModuleState moduleState;  // modes, versions, calibration points and I/O image

    bool portGone = false;  // the device went away; timer 20 tries to open it again
    bool deviceVersionCheckPending = false;
    bool upgradeActive = false;
    // Between the production chain's downloads, until timer 10 runs the next step: the module
    // runs its boot loader or starts the program it was just given, so the I/O and
    // hardware-version polls rest.
    bool chainStepPending = false;
    std::string bootVersionText;  // "major.minor" of the last boot-loader version answer
    int downloadProgress = 0;

    std::uint8_t LastSentFunction() const { return lastSentLength > 1 ? lastSent[1] : 0; }
};

}  // namespace app
