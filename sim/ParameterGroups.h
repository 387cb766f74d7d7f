#pragma once
// The groups of parameters the module keeps in flash, and the stored bytes of the groups that
// have no block of their own in the simulator's state.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sim {

// Numbered by their bit in the restore mask of the long 0x96 request.
enum class ParameterGroup : std::uint8_t {
    Control = 0,
    Retention = 1,  // SM area kept over power loss
    Slaves = 2,
    Description = 3,
    System = 4,  // the ParameterBlock
    Forwarding = 5,
    Zigbee = 6,
    Redundancy = 7,
};
constexpr std::size_t kParameterGroupCount = 8;

// Stored bytes of a group with the factory values that restoring brings back. Commands that
// read or write a group other than the system parameters keep its data here. Every group
// starts empty, as a module whose groups were never filled in.
class GroupBlocks {
  public:
    std::vector<std::uint8_t>& Stored(ParameterGroup group) { return stored_[Index(group)]; }
    const std::vector<std::uint8_t>& Stored(ParameterGroup group) const {
        return stored_[Index(group)];
    }
    const std::vector<std::uint8_t>& Factory(ParameterGroup group) const {
        return factory_[Index(group)];
    }
    // The group leaves the factory with `bytes`: both the factory and the stored values.
    void SetFactory(ParameterGroup group, std::vector<std::uint8_t> bytes) {
        stored_[Index(group)] = bytes;
        factory_[Index(group)] = std::move(bytes);
    }
    void Restore(ParameterGroup group) { stored_[Index(group)] = factory_[Index(group)]; }

  private:
    static std::size_t Index(ParameterGroup group) { return static_cast<std::size_t>(group); }

    std::array<std::vector<std::uint8_t>, kParameterGroupCount> stored_;
    std::array<std::vector<std::uint8_t>, kParameterGroupCount> factory_;
};

}  // namespace sim
