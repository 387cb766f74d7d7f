#pragma once
// A serial link that passes everything to the real driver and marks the moment the engine
// hands a request over for writing.

#include "bench/latency/Timeline.h"
#include "link/ForwardingLink.h"

namespace bench {

class TimedLink final : public devlink::ForwardingLink {
  public:
    TimedLink(devlink::SerialLink& inner, Timeline& timeline)
        : devlink::ForwardingLink(inner), timeline_(timeline) {}

    bool QueueWrite(std::span<const std::uint8_t> bytes) override {
        timeline_.Record(Mark::WriteQueued);
        return devlink::ForwardingLink::QueueWrite(bytes);
    }

  private:
    Timeline& timeline_;
};

}  // namespace bench
