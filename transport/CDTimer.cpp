#include "transport/CDTimer.h"

#include <algorithm>
#include <vector>

#include "kit/Host.h"

namespace Timer {
namespace {

constexpr int kWindowTimerId = 1;
constexpr int kWindowId = 102;
constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMsPerHour = 3'600'000;

}  // namespace

// The hidden window whose timer drives the service.
class CDTimer::Window final : public kit::Dialog {
  public:
    Window(kit::Host& host, CDTimer& service)
        : kit::Dialog(host, kit::HiddenWindowTemplate(kWindowId, "CDTimer")), service_(service) {}

  protected:
    void OnTimer(int id) override {
        if (id == kWindowTimerId) service_.Tick();
    }

  private:
    CDTimer& service_;
};

CDTimer::CDTimer(kit::Host& host) : host_(host) {}

CDTimer::~CDTimer() = default;

bool CDTimer::EnsureWindow(const kit::Dialog* mainWindow) {
    if (window_ && window_->HasWindow()) return true;
    if (mainWindow == nullptr || !mainWindow->HasWindow()) return false;
    window_ = std::make_unique<Window>(host_, *this);
    window_->Create();
    if (!entries_.empty()) window_->SetTimer(kWindowTimerId, kTickMs);
    return true;
}

std::int64_t CDTimer::Now() const {
    // Minutes, seconds and milliseconds of the UTC time: restarts every hour.
    return host_.UtcMilliseconds() % kMsPerHour;
}

std::list<std::shared_ptr<CDTimer::TimerEntry>>::iterator CDTimer::Find(
    const ITimerListener* listener, int id) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const auto& e) { return e->listener == listener && e->id == id; });
}

void CDTimer::AddTimer(ITimerListener* listener, int periodMs, int id, bool oneShot) {
    const auto existing = Find(listener, id);
    if (existing != entries_.end()) {
        (*existing)->elapsed = 0;
        (*existing)->period = periodMs;
        return;
    }
    entries_.push_back(
        std::make_shared<TimerEntry>(TimerEntry{listener, id, periodMs, 0, oneShot}));
    if (entries_.size() == 1) {
        lastTick_ = Now();
        if (window_) window_->SetTimer(kWindowTimerId, kTickMs);
    }
}

void CDTimer::RemoveTimer(ITimerListener* listener, int id) {
    const auto existing = Find(listener, id);
    if (existing != entries_.end()) entries_.erase(existing);
    if (entries_.empty() && window_) window_->KillTimer(kWindowTimerId);
}

std::int64_t CDTimer::TakeElapsed() {
    std::int64_t now = Now();
    // Past the full hour the clock starts again: whole minutes are added until it is no
    // longer behind. The base may grow beyond an hour; the next tick corrects again.
    if (now < lastTick_) now += ((lastTick_ - now - 1) / kMsPerMinute + 1) * kMsPerMinute;
    const std::int64_t elapsed = now - lastTick_;
    lastTick_ = now;
    return elapsed;
}

void CDTimer::Tick() {
    const std::int64_t elapsed = TakeElapsed();
    std::vector<std::shared_ptr<TimerEntry>> due;
    for (const auto& entry : entries_) {
        entry->elapsed += elapsed;
        if (entry->elapsed >= entry->period) due.push_back(entry);
    }
    // Each due entry fires once, however late. A callback may remove entries that are due
    // later in this tick: those no longer fire.
    for (const auto& entry : due) {
        const auto registered = std::find(entries_.begin(), entries_.end(), entry);
        if (registered == entries_.end()) continue;
        if (entry->oneShot) entries_.erase(registered);
        entry->elapsed -= entry->period;
        entry->listener->OnTimerElapsed(entry->id);
    }
}

}  // namespace Timer
