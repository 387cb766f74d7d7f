#pragma once
// The module's ZigBee radio test: what the next test reports and how long it takes. The
// radio's configuration record is a parameter group (ParameterGroup::Zigbee), so that the
// restore commands bring it back like the other groups.

#include <cstddef>
#include <cstdint>

namespace sim {

// Bytes of the configuration record read with 0x98 and written with 0x99.
constexpr std::size_t kZigbeeRecordSize = 34;

// Results of the radio test (0x97).
namespace zigbee_result {
constexpr std::uint16_t kPassed = 0;
constexpr std::uint16_t kNotOnline = 1;
constexpr std::uint16_t kNoCommunication = 2;
}  // namespace zigbee_result

struct ZigbeeTest {
    std::uint16_t result = zigbee_result::kPassed;
    // The test goes on air, so the answer comes after this time (on top of the reply delay).
    unsigned durationMs = 1000;
};

}  // namespace sim
