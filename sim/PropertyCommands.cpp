// The blocks the tool edits as property pages: each read answers the stored bytes, each write
// of exactly the block's size replaces them.

#include "sim/Commands.h"
#include "sim/PropertyBlocks.h"

namespace sim {
namespace {

// A block never written reads as zeros.
Reply ReadBlock(const ModuleState& state, std::uint8_t function, ParameterGroup group,
                std::size_t size, std::span<const std::uint8_t> payload) {
    if (!payload.empty()) return {};
    std::vector<std::uint8_t> block = state.maintenance.groups.Stored(group);
    block.resize(size);
    return MakeFrame(state.address, function, block);
}

// The answer only repeats the function.
Reply WriteBlock(ModuleState& state, std::uint8_t function, ParameterGroup group, std::size_t size,
                 std::span<const std::uint8_t> payload) {
    if (payload.size() != size) return {};
    state.maintenance.groups.Stored(group).assign(payload.begin(), payload.end());
    return MakeFrame(state.address, function, {});
}

}  // namespace

Reply ReadRedundancy(ModuleState& state, std::span<const std::uint8_t> payload) {
    return ReadBlock(state, 0xA2, ParameterGroup::Redundancy, kRedundancyBlockSize, payload);
}

Reply WriteRedundancy(ModuleState& state, std::span<const std::uint8_t> payload) {
    return WriteBlock(state, 0xA3, ParameterGroup::Redundancy, kRedundancyBlockSize, payload);
}

Reply ReadRetentionArea(ModuleState& state, std::span<const std::uint8_t> payload) {
    return ReadBlock(state, 0xA4, ParameterGroup::Retention, kRetentionBlockSize, payload);
}

Reply WriteRetentionArea(ModuleState& state, std::span<const std::uint8_t> payload) {
    return WriteBlock(state, 0xA5, ParameterGroup::Retention, kRetentionBlockSize, payload);
}

Reply ReadControlBlock(ModuleState& state, std::span<const std::uint8_t> payload) {
    return ReadBlock(state, 0xA6, ParameterGroup::Control, kControlBlockSize, payload);
}

Reply WriteControlBlock(ModuleState& state, std::span<const std::uint8_t> payload) {
    return WriteBlock(state, 0xA7, ParameterGroup::Control, kControlBlockSize, payload);
}

}  // namespace sim
