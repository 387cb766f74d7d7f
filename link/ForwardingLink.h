#pragma once
// A serial link that passes every call on to another link. Links that watch a few calls
// (benchmarks, tests) derive from it and override only those.

#include "link/SerialLink.h"

namespace devlink {

class ForwardingLink : public SerialLink {
  public:
    explicit ForwardingLink(SerialLink& inner) : inner_(inner) {}

    void SetReadMode(ReadMode mode) override { inner_.SetReadMode(mode); }
    bool OpenPort(kit::Dialog& owner, int port, const LineSettings& line, std::uint32_t eventMask,
                  int writeBufferSize) override {
        return inner_.OpenPort(owner, port, line, eventMask, writeBufferSize);
    }
    bool StartReader() override { return inner_.StartReader(); }
    bool QueueWrite(std::span<const std::uint8_t> bytes) override {
        return inner_.QueueWrite(bytes);
    }
    void ExpectReply(std::size_t length) override { inner_.ExpectReply(length); }
    void RequestStop() override { inner_.RequestStop(); }
    OpenFailure LastOpenFailure() const override { return inner_.LastOpenFailure(); }

  private:
    SerialLink& inner_;
};

}  // namespace devlink
