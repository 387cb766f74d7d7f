#pragma once
// The timer service: any number of software timers, each (listener, id) at most once, carried
// by one 50 ms window timer, so that objects that are not windows (the transports) are called
// back after a period. Its time base is the host's UTC clock within the hour, so it runs on
// virtual time under the virtual host and real time under the Qt host.
//
// Threads: user-interface thread only. Listener callbacks may add and remove timers.

#include <cstdint>
#include <list>
#include <memory>

#include "kit/Dialog.h"

namespace Timer {

class ITimerListener {
  public:
    virtual ~ITimerListener() = default;
    virtual void OnTimerElapsed(int id) = 0;
};

class CDTimer {
  public:
    // The window timer's period.
    static constexpr unsigned kTickMs = 50;

    // One service per host; the host must outlive it.
    explicit CDTimer(kit::Host& host);
    ~CDTimer();
    CDTimer(const CDTimer&) = delete;
    CDTimer& operator=(const CDTimer&) = delete;

    // Creates the service's hidden window ("CDTimer") under `mainWindow` when it does not
    // exist yet. False while there is no main window (null, or its window is not open); the
    // timers then never fire.
    bool EnsureWindow(const kit::Dialog* mainWindow);
    // Starts a timer of `periodMs` for (listener, id); the listener is not owned and must remove
    // its timers before it goes. An existing entry restarts from zero with the new period and
    // keeps its one-shot flag. The first entry starts the window timer and the time base.
    void AddTimer(ITimerListener* listener, int periodMs, int id, bool oneShot);
    // Removes the entry for (listener, id), if any; the window timer stops with the last entry.
    void RemoveTimer(ITimerListener* listener, int id);

    // Entries registered now.
    std::size_t Count() const { return entries_.size(); }

  private:
    struct TimerEntry {
        ITimerListener* listener;
        int id;
        int period;
        std::int64_t elapsed;
        bool oneShot;
    };
    class Window;

    void Tick();
    // Milliseconds since the last tick on the hour-wrapping time base; moves the base on.
    std::int64_t TakeElapsed();
    std::int64_t Now() const;
    std::list<std::shared_ptr<TimerEntry>>::iterator Find(const ITimerListener* listener, int id);

    kit::Host& host_;
    std::unique_ptr<Window> window_;
    std::list<std::shared_ptr<TimerEntry>> entries_;
    std::int64_t lastTick_ = 0;
};

}  // namespace Timer
