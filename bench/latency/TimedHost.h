#pragma once
// A host that passes everything to the real (Qt) host and marks the moment another thread,
// the driver's reader, asks the user-interface thread to take a message: right after a block
// has been read, or after a write.

#include <utility>

#include "bench/latency/Timeline.h"
#include "kit/Host.h"

namespace bench {

class TimedHost final : public kit::Host {
  public:
    TimedHost(kit::Host& inner, Timeline& timeline) : inner_(inner), timeline_(timeline) {}

    kit::LResult Send(const std::function<kit::LResult()>& call) override {
        if (!inner_.OnUiThread()) timeline_.Record(Mark::ReaderSend);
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
    kit::Host& inner_;
    Timeline& timeline_;
};

}  // namespace bench
