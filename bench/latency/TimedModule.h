#pragma once
// A simulated module on the master side of a pseudo-terminal, answering at once and marking
// when each request's first byte arrives and when each reply's last byte has been written.
// It runs on a thread of its own, which alone touches the module.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bench/latency/Timeline.h"
#include "platform/PseudoTerminal.h"
#include "sim/Module.h"

namespace bench {

class TimedModule {
  public:
    // A RAZ6100 at address 1. Throws std::system_error when no pseudo-terminal can be had.
    explicit TimedModule(Timeline& timeline);
    // Stops serving and waits for the thread (at most about 100 ms).
    ~TimedModule();
    TimedModule(const TimedModule&) = delete;
    TimedModule& operator=(const TimedModule&) = delete;

    // The device the tool opens.
    const std::string& Device() const { return terminal_.SlavePath(); }

  private:
    void Serve();
    std::vector<std::uint8_t> GatherRequest();

    Timeline& timeline_;
    sim::Module module_{sim::Model::RAZ6100, 1};
    platform::PseudoTerminal terminal_;
    std::atomic<bool> stop_{false};
    std::thread server_;
};

}  // namespace bench
