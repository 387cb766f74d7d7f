/*
 * Implements the host interface by handing calls to a second host held by reference. A derived
 * class sees the calls dialogs make on the wrapper; calls the inner host makes on itself do not
 * pass through it. The inner host is not owned and must outlive the wrapper.
 */
#pragma once
// A host that passes every call on to another host. Hosts that watch or adjust a few calls
// (tests, benchmarks) derive from it and override only those.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kit/Host.h"

namespace kit {

class ForwardingHost : public Host {
  public:
    explicit ForwardingHost(Host& inner) : inner_(inner) {}

    void SetTimer(Dialog& d, int id, unsigned ms) override { inner_.SetTimer(d, id, ms); }
    void KillTimer(Dialog& d, int id) override { inner_.KillTimer(d, id); }
    // The interface's default delay of 0 is not inherited by this override, so a call made through
    // this type has to name the delay.
    void Post(const Dialog* target, std::function<void()> task, unsigned delayMs) override {
        inner_.Post(target, std::move(task), delayMs);
    }
    void Forget(const Dialog& d) override { inner_.Forget(d); }
    LResult Send(const std::function<LResult()>& call) override { return inner_.Send(call); }
    bool OnUiThread() const override { return inner_.OnUiThread(); }
    int ShowMessageBox(const Dialog* owner, const std::string& text, const std::string& caption,
                       unsigned type) override {
        return inner_.ShowMessageBox(owner, text, caption, type);
    }
    std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) override {
        return inner_.ShowFileDialog(request);
    }
    int RunModal(Dialog& d) override { return inner_.RunModal(d); }
    void DialogEnded(Dialog& d) override { inner_.DialogEnded(d); }
    Dialog* ModalDialog() const override { return inner_.ModalDialog(); }
    void WatchSocket(platform::SocketHandle socket, std::function<void()> onReadable) override {
        inner_.WatchSocket(socket, std::move(onReadable));
    }
    void UnwatchSocket(platform::SocketHandle socket) override { inner_.UnwatchSocket(socket); }
    LocalTime LocalNow() const override { return inner_.LocalNow(); }
    std::int64_t UtcMilliseconds() const override { return inner_.UtcMilliseconds(); }
    std::int64_t TickMilliseconds() const override { return inner_.TickMilliseconds(); }
    void Pause(unsigned ms) override { inner_.Pause(ms); }
    // This and SetBusyCursor have default bodies in the interface. Without these overrides the
    // code would still compile, but the inner host's answer and cursor would be lost.
    bool BackgroundInline() const override { return inner_.BackgroundInline(); }
    void SetBusyCursor(bool busy) override { inner_.SetBusyCursor(busy); }

  protected:
    // Lets an override do its own work and still pass the call on.
    Host& inner() const { return inner_; }

  private:
    Host& inner_;
};

}  // namespace kit
