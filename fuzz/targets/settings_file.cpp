// The settings file reader: the input is the file's bytes, as LoadSettingsFile hands them on
// once it has checked that the file is a regular one of at most 1 MB.

#include <cstdint>
#include <string_view>

#include "app/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::AppSettings settings;
    settings.userEdition = false;
    app::DeviceLimits limits;
    app::ApplySettingsText(std::string_view(reinterpret_cast<const char*>(data), size), settings,
                           limits);
    return 0;
}
