#pragma once
// A serial link that passes everything to the real driver and marks the moment the engine
// hands a request over for writing.

#include "bench/latency/Timeline.h"
#include "link/SerialLink.h"

namespace bench {

class TimedLink final : public devlink::SerialLink {
  public:
    TimedLink(devlink::SerialLink& inner, Timeline& timeline)
        : inner_(inner), timeline_(timeline) {}

    bool QueueWrite(std::span<const std::uint8_t> bytes) override {
        timeline_.Record(Mark::WriteQueued);
        return inner_.QueueWrite(bytes);
    }

    void SetReadMode(devlink::ReadMode mode) override { inner_.SetReadMode(mode); }
    bool OpenPort(kit::Dialog& owner, int port, const devlink::LineSettings& line,
                  std::uint32_t eventMask, int writeBufferSize) override {
        return inner_.OpenPort(owner, port, line, eventMask, writeBufferSize);
    }
    bool StartReader() override { return inner_.StartReader(); }
    void RequestStop() override { inner_.RequestStop(); }

  private:
    devlink::SerialLink& inner_;
    Timeline& timeline_;
};

}  // namespace bench
