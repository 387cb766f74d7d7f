#pragma once
// What the process holds: its resident size, and the bytes its heap has handed out and not
// taken back (the sanitizer's count under AddressSanitizer, the C library's otherwise).

#include <cstddef>

namespace bench {

struct MemorySample {
    std::size_t residentBytes = 0;
    std::size_t heapBytes = 0;
};

MemorySample SampleMemory();

}  // namespace bench
