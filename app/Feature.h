#pragma once
// A feature of the main window (parameter block, I/O panel, maintenance, upgrade, ...): it owns
// the handlers of its controls, and the timers and replies it serves.

#include <functional>
#include <vector>

#include "kit/Dialog.h"

namespace app {

struct CommandHandler {
    kit::Notify notify;
    int id;
    std::function<void()> run;
};

class Feature {
  public:
    virtual ~Feature() = default;

    // The notifications of controls this feature handles; asked once, when the window is built.
    virtual std::vector<CommandHandler> Handlers() = 0;
    // After the window's own initialisation.
    virtual void OnInitDialog() {}
    // Window timer `id` after the controls were transferred into the fields; true when the
    // timer is this feature's.
    virtual bool OnTimer(int) { return false; }
    // The operation of this feature that is under way and that ending the program would cut
    // off, as the question before the end names it ("执行生产流程"); null when none runs.
    virtual const char* RunningOperation() const { return nullptr; }
};

}  // namespace app
