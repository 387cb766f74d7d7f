#pragma once
// Where the production chain takes its images from: the ordered user program from the
// factory database, the IAP program and the boot image from files in the current directory.

#include <optional>
#include <string>
#include <string_view>

#include "app/AppSettings.h"
#include "factory/service/FactoryService.h"

namespace factory {

struct FetchedImage {
    std::optional<Bytes> image;  // set only when the store had a usable image
    std::string storeError;      // why the store could not answer; empty when it did
};

// The image named `name` from the factory database the settings name. An image that is not
// downloadable counts as missing.
FetchedImage FetchOrderedImage(const app::AppSettings& settings, const std::string& name);

// Neither empty nor longer than kLargestOrderedImage.
bool IsDownloadableImage(const Bytes& image);

// True when `version` can name a file in the current directory and nothing else: letters,
// digits, '.', '-' and '_' only, not starting with '.'. So "2.1" names 2.1.bin, while
// "../../x", "/etc/x", "C:\x" or "a/b" are refused.
bool IsPlainFileStem(std::string_view version);

}  // namespace factory
