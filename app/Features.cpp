/*
 * Builds the main window's features as one owned list, each constructed on the same MainContext.
 * The window can then treat them alike through the Feature interface.
 */
#include "app/MainWindow.h"
#include "dialogs/calibration/AutoAdjustFeature.h"
#include "dialogs/ramtest/RamTestFeature.h"
#include "dialogs/slave/SlaveConfigFeature.h"
#include "dialogs/zigbee/ZigbeeFeature.h"
#include "factory/production/ProductionFeature.h"
#include "module/io/IoPanel.h"
#include "module/maintenance/MaintenanceFeature.h"
#include "module/parameters/ParameterBlockFeature.h"
#include "module/project/ProjectFileFeature.h"
#include "pages/property/PropertyPagesFeature.h"
#include "pages/restore/RestoreSelectedFeature.h"
#include "upgrade/UpgradeFeature.h"

namespace app {

std::vector<std::unique_ptr<Feature>> MakeFeatures(MainContext& context) {
    std::vector<std::unique_ptr<Feature>> features;
    // Constructors run in the order listed and the vector keeps it, so a walk from the front meets
    // IoPanel first and ProductionFeature last. When the vector grows only the pointers move, so a
    // feature's own address stays fixed.
    features.push_back(std::make_unique<module::IoPanel>(context));
    features.push_back(std::make_unique<module::MaintenanceFeature>(context));
    features.push_back(std::make_unique<module::ParameterBlockFeature>(context));
    features.push_back(std::make_unique<module::ProjectFileFeature>(context));
    features.push_back(std::make_unique<pages::RestoreSelectedFeature>(context));
    features.push_back(std::make_unique<pages::PropertyPagesFeature>(context));
    features.push_back(std::make_unique<dialogs::ZigbeeFeature>(context));
    features.push_back(std::make_unique<dialogs::SlaveConfigFeature>(context));
    features.push_back(std::make_unique<dialogs::RamTestFeature>(context));
    features.push_back(std::make_unique<calibration::AutoAdjustFeature>(context));
    features.push_back(std::make_unique<upgrade::UpgradeFeature>(context));
    features.push_back(std::make_unique<factory::ProductionFeature>(context));
    // Ownership passes to the caller; Feature's virtual destructor lets each be deleted through
    // the base pointer.
    return features;
}

}  // namespace app
