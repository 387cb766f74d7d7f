#pragma once
// A host that passes everything to the real (Qt) host and marks the moment another thread,
// the driver's reader, asks the user-interface thread to take a message: right after a block
// has been read, or after a write.

#include <utility>

#include "bench/latency/Timeline.h"
#include "kit/ForwardingHost.h"

namespace bench {

class TimedHost final : public kit::ForwardingHost {
  public:
    TimedHost(kit::Host& inner, Timeline& timeline)
        : kit::ForwardingHost(inner), timeline_(timeline) {}

    kit::LResult Send(const std::function<kit::LResult()>& call) override {
        if (!OnUiThread()) timeline_.Record(Mark::ReaderSend);
        return kit::ForwardingHost::Send(call);
    }

  private:
    Timeline& timeline_;
};

}  // namespace bench
