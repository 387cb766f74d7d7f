/*
 * A second thread serves the meter until the destructor raises the flag and joins it.
 */
#include "sim/MeterThread.h"

namespace sim {

MeterThread::MeterThread(std::unique_ptr<Meter> meter)
    : meter_(std::move(meter)),
      thread_([this] { meter_->Serve([this] { return stop_.load(); }); }) {}

MeterThread::~MeterThread() {
    stop_ = true;
    thread_.join();
}

}  // namespace sim
