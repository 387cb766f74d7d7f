#pragma once
// A simulated meter served by a thread of its own, for the programs that run the module on a
// line beside it (raz6100-sim, the tool's --simulate).

#include <atomic>
#include <memory>
#include <thread>

#include "sim/Meter.h"

namespace sim {

class MeterThread {
  public:
    // Starts serving `meter`; set its faults before.
    explicit MeterThread(std::unique_ptr<Meter> meter);
    // Stops serving and waits for the thread (at most about 100 ms).
    ~MeterThread();
    MeterThread(const MeterThread&) = delete;
    MeterThread& operator=(const MeterThread&) = delete;

    const Meter& meter() const { return *meter_; }

  private:
    std::unique_ptr<Meter> meter_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace sim
