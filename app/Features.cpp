#include "app/MainWindow.h"

namespace app {

std::vector<std::unique_ptr<Feature>> MakeFeatures(MainContext&) {
    return {};
}

}  // namespace app
