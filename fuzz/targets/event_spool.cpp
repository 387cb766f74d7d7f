// The event spool's reader: the input is the spool file's bytes (a file beside the settings
// that a crash, a full disk or an editor may have damaged). Every event it keeps must write
// back to the same line.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "factory/store/EventSpool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const factory::UnitEvent& event : factory::ReadSpool(bytes)) {
        const std::string line = factory::SpoolLine(event);
        if (factory::ReadSpool(line).size() != 1) std::abort();
    }
    return 0;
}
