#pragma once
// A serial link for the fuzz targets: every port opens and every write is taken; whatever the
// module would answer comes from the fuzz input, if at all.

#include <cstdint>
#include <span>

#include "link/SerialLink.h"

namespace fuzz {

class AcceptingPort final : public devlink::SerialLink {
  public:
    void SetReadMode(devlink::ReadMode) override {}
    bool OpenPort(kit::Dialog&, int, const devlink::LineSettings&, std::uint32_t, int) override {
        return true;
    }
    bool StartReader() override { return true; }
    bool QueueWrite(std::span<const std::uint8_t>) override { return true; }
    void RequestStop() override {}
};

}  // namespace fuzz
