#pragma once
// A host that forwards to a VirtualHost and counts the sends other threads start, so that a
// test can tell when the reader thread is waiting for the user-interface thread.

#include <atomic>

#include "kit/VirtualHost.h"

namespace transporttest {

class ObservedHost final : public kit::Host {
  public:
    explicit ObservedHost(kit::VirtualHost& inner) : inner_(inner) {}

    int SendsStarted() const { return sendsStarted_; }

    kit::LResult Send(const std::function<kit::LResult()>& call) override {
        if (!inner_.OnUiThread()) ++sendsStarted_;
        return inner_.Send(call);
    }
    void SetTimer(kit::Dialog& d, int id, unsigned ms) override { inner_.SetTimer(d, id, ms); }
    void KillTimer(kit::Dialog& d, int id) override { inner_.KillTimer(d, id); }
    void Post(const kit::Dialog* target, std::function<void()> task, unsigned delayMs) override {
        inner_.Post(target, std::move(task), delayMs);
    }
    void Forget(const kit::Dialog& d) override { inner_.Forget(d); }
    bool OnUiThread() const override { return inner_.OnUiThread(); }
    int ShowMessageBox(const kit::Dialog* owner, const std::string& text,
                       const std::string& caption, unsigned type) override {
        return inner_.ShowMessageBox(owner, text, caption, type);
    }
    std::optional<std::string> ShowFileDialog(const kit::FileDialogRequest& request) override {
        return inner_.ShowFileDialog(request);
    }
    int RunModal(kit::Dialog& d) override { return inner_.RunModal(d); }
    void DialogEnded(kit::Dialog& d) override { inner_.DialogEnded(d); }
    kit::Dialog* ModalDialog() const override { return inner_.ModalDialog(); }
    kit::LocalTime LocalNow() const override { return inner_.LocalNow(); }
    std::int64_t UtcMilliseconds() const override { return inner_.UtcMilliseconds(); }
    std::int64_t TickMilliseconds() const override { return inner_.TickMilliseconds(); }
    void Pause(unsigned ms) override { inner_.Pause(ms); }

  private:
    kit::VirtualHost& inner_;
    std::atomic<int> sendsStarted_{0};
};

}  // namespace transporttest
