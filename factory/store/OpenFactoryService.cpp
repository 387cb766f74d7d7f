#include "factory/service/OpenFactoryService.h"

#include "factory/store/StoreKinds.h"

namespace factory {

bool IsPostgresLocation(const std::string& location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

OpenedStore OpenFactoryStore(const std::string& location, const std::string& programDirectory) {
    if (IsPostgresLocation(location)) return OpenPostgresStore(location);
    return OpenSqliteStore(location.empty() ? programDirectory + "/" + kDefaultFactoryDbName
                                            : location);
}

OpenedService OpenFactoryService(const std::string& location, const std::string& programDirectory) {
    OpenedStore opened = OpenFactoryStore(location, programDirectory);
    return {std::move(opened.store), std::move(opened.error)};
}

}  // namespace factory
