#pragma once
// --trace FILE: every item of the traffic record written to a file as it happens, one line
// each (FormatTrafficLine), flushed at once so that nothing is lost when the program ends.

#include <cstdio>
#include <string>

#include "link/TrafficRecord.h"

namespace devlink {

class TrafficTrace {
  public:
    // Opens (truncates) `utf8Path` and follows `record`, which must outlive the trace. Check
    // IsOpen: a file that cannot be opened records nothing.
    TrafficTrace(TrafficRecord& record, const std::string& utf8Path);
    ~TrafficTrace();

    TrafficTrace(const TrafficTrace&) = delete;
    TrafficTrace& operator=(const TrafficTrace&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

  private:
    TrafficRecord& record_;
    std::FILE* file_;
    int listenerId_ = 0;
};

}  // namespace devlink
