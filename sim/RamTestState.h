#pragma once
// The module's RAM test: what the next test reports and how long it takes.

#include <cstdint>

namespace sim {

struct RamTest {
    std::uint8_t failedAreas = 0;  // bit n set: area n fails
    // The test runs through the whole RAM, so the answer comes after this time (on top of the
    // reply delay).
    unsigned durationMs = 500;
};

}  // namespace sim
