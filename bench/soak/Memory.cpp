/*
 * Samples the process from two sources: the kernel's page count for resident memory, and whichever
 * allocator the build uses for live heap bytes.
 */
#include "bench/soak/Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAZ_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RAZ_SOAK_ASAN 1
#endif

#ifdef RAZ_SOAK_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace bench {

MemorySample SampleMemory() {
    MemorySample sample;
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The second field of statm is the resident size in pages, hence the multiplication by the
    // page size below.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    sample.residentBytes = resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#ifdef RAZ_SOAK_ASAN
    sample.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
    sample.heapBytes = mallinfo2().uordblks;
#endif
    return sample;
}

}  // namespace bench
