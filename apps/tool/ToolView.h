#pragma once
// What a window system gives the tool's program: its kit host, the host's scripted answers,
// and the two things the program adds to the windows (the end of every modal dialog when a
// script quits, the traffic monitor on the main window). The Qt and the Win32 entries each
// make one; the rest of the program is the same for both.

#include <functional>
#include <memory>

#include "kit/Answers.h"
#include "kit/Host.h"

namespace devlink {
class TrafficRecord;
}

namespace tool {

class ToolView {
  public:
    virtual ~ToolView() = default;

    virtual kit::Host& host() = 0;
    virtual kit::Answers& answers() = 0;
    // A non-interactive view answers boxes with their default button and cancels file
    // dialogs (scripts); modal dialogs still run.
    virtual void SetInteractive(bool interactive) = 0;
    // Ends every dialog running modally, the innermost first (a script's quit).
    virtual void EndModalDialogs() = 0;
    // The first window the host makes (the main window) gets the monitor of `traffic`, which
    // must outlive the view.
    virtual void AttachTrafficMonitor(devlink::TrafficRecord& traffic) = 0;
};

// Makes the view once the command line has been read; `headless`: no window is shown and no
// display is needed.
using ToolViewMaker = std::function<std::unique_ptr<ToolView>(bool headless)>;

}  // namespace tool
