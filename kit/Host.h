#pragma once
// Everything a dialog needs from the outside world: timers, message delivery, boxes,
// file dialogs, modal loops, clocks and pauses. VirtualHost serves tests; the Qt host
// serves the real program.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/Types.h"
#include "platform/UdpSocket.h"

namespace kit {

class Dialog;

struct FileDialogRequest {
    bool save = false;
    std::string filter;            // "说明|*.BIN|All|*.*|" pairs, as the file dialogs take them
    std::string defaultExtension;  // without the dot; may be empty
    std::string initialName;       // proposed file name; may be empty
    const Dialog* owner = nullptr;
};

class Host {
  public:
    virtual ~Host() = default;

    // Starts or restarts window timer `id` of `d`, firing every `ms` milliseconds until killed.
    virtual void SetTimer(Dialog& d, int id, unsigned ms) = 0;
    virtual void KillTimer(Dialog& d, int id) = 0;

    // Runs `task` on the user-interface thread after `delayMs` (0: as soon as the current
    // handler returns). A task with a target is dropped when that dialog is forgotten.
    virtual void Post(const Dialog* target, std::function<void()> task, unsigned delayMs = 0) = 0;

    // Drops every timer and posted task of `d`; called when its window ends or it is destroyed.
    virtual void Forget(const Dialog& d) = 0;

    // Runs `call` on the user-interface thread and returns its result; from another thread the
    // caller waits until the user-interface thread has run it.
    virtual LResult Send(const std::function<LResult()>& call) = 0;
    virtual bool OnUiThread() const = 0;

    // Shows a message box (buttons and icon from kit::box) and returns the button pressed.
    virtual int ShowMessageBox(const Dialog* owner, const std::string& text,
                               const std::string& caption, unsigned type) = 0;
    // File-open or file-save dialog; nothing when cancelled.
    virtual std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) = 0;
    // Runs `d` as a modal dialog: creates its window, loops until it ends, returns its result.
    // Other windows' timers and replies keep running meanwhile.
    virtual int RunModal(Dialog& d) = 0;
    // Called by a dialog whose window has just ended, so that a modal loop can return.
    virtual void DialogEnded(Dialog& d) = 0;
    // The innermost dialog running modally, or null.
    virtual Dialog* ModalDialog() const = 0;

    // Calls `onReadable` on the user-interface thread whenever `socket` has a datagram waiting,
    // until UnwatchSocket; watching a socket again replaces its call. `onReadable` should take
    // one datagram: it is called again while more are waiting. It may unwatch any socket.
    virtual void WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) = 0;
    // Stops the calls for `socket`; one already running finishes. Unknown sockets are ignored.
    virtual void UnwatchSocket(platform::SocketHandle socket) = 0;

    virtual LocalTime LocalNow() const = 0;
    virtual std::int64_t UtcMilliseconds() const = 0;   // since 1970-01-01 UTC
    virtual std::int64_t TickMilliseconds() const = 0;  // monotonic
    // Blocks the user-interface thread for `ms`: no timer, message or reply is handled meanwhile.
    virtual void Pause(unsigned ms) = 0;

    // True when work meant for a thread of its own is to run on the spot instead, on the
    // user-interface thread (the virtual host, unless a test asks for threads).
    virtual bool BackgroundInline() const { return false; }
    // Shows the waiting cursor over the program's windows while `busy`.
    virtual void SetBusyCursor(bool /*busy*/) {}
};

}  // namespace kit
