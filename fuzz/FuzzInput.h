#pragma once
// Reads a fuzzer's input from the front, one choice at a time. Past the end every read gives
// zeros and empty spans, so a target never needs to check the length itself.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    bool Empty() const { return rest_.empty(); }

    std::uint8_t Byte() {
        if (rest_.empty()) return 0;
        const std::uint8_t b = rest_.front();
        rest_ = rest_.subspan(1);
        return b;
    }

    // Two bytes, high first.
    unsigned Word() { return static_cast<unsigned>(Byte()) << 8 | Byte(); }

    bool Flag() { return (Byte() & 1U) != 0; }

    // One of `choices`, picked by the next byte.
    template <class T, std::size_t N>
    T Pick(const T (&choices)[N]) {
        return choices[Byte() % N];
    }

    // The next `count` bytes, fewer at the end of the input.
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        const std::size_t n = std::min(count, rest_.size());
        const auto taken = rest_.first(n);
        rest_ = rest_.subspan(n);
        return taken;
    }

  private:
    std::span<const std::uint8_t> rest_;
};

}  // namespace fuzz
