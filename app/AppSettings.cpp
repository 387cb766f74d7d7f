/*
 * Formats the version text: build number 27 gives "1.1.27".
 */
#include "app/AppSettings.h"

namespace app {

std::string VersionText(const AppSettings& settings) {
    return "1.1." + std::to_string(settings.buildNumber);
}

}  // namespace app
