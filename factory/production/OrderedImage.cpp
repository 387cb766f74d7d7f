/*
 * Fetches an ordered image from the factory store and holds the checks on an image's size and on a
 * version used as a file name.
 */
#include "factory/production/OrderedImage.h"

#include <algorithm>

#include "factory/service/OpenFactoryService.h"
#include "platform/ExecutableDir.h"

namespace factory {
namespace {

bool IsFileNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '-' || c == '_';
}

}  // namespace

// Three results are possible: an image, a storeError when the store could not be opened or asked,
// or neither.
FetchedImage FetchOrderedImage(const app::AppSettings& settings, const std::string& name) {
    const OpenedService opened =
        OpenFactoryService(settings.factoryDb, platform::ExecutableDirectory());
    if (!opened.service) return {std::nullopt, opened.error};
    auto fetched = opened.service->GetUpgradeImage(name);
    if (fetched.Failed()) return {std::nullopt, fetched.error};
    std::optional<Bytes>& image = fetched.value;
    // A missing image and one of unusable size both return with storeError empty, since the store
    // did answer.
    if (!image || !IsDownloadableImage(*image)) return {};
    return {std::move(image), {}};
}

bool IsDownloadableImage(const Bytes& image) {
    return !image.empty() && image.size() <= kLargestOrderedImage;
}

// The empty test comes first because front() on an empty view is undefined.
bool IsPlainFileStem(std::string_view version) {
    return !version.empty() && version.front() != '.' &&
           std::ranges::all_of(version, IsFileNameCharacter);
}

}  // namespace factory
