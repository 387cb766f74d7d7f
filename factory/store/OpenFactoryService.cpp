#include "factory/service/OpenFactoryService.h"

#include "factory/store/StoreKinds.h"
#include "factory/store/StoreLocation.h"

namespace factory {

bool IsPostgresLocation(const std::string& location) {
    return ReadStoreLocation(location, {}).kind == LocationKind::PostgresServer;
}

OpenedStore OpenFactoryStore(const std::string& location, const std::string& programDirectory) {
    const StoreLocation read =
        ReadStoreLocation(location, programDirectory + "/" + kDefaultFactoryDbName);
    switch (read.kind) {
        case LocationKind::SqliteFile:
            return OpenSqliteStore(read.text);
        case LocationKind::PostgresServer:
            return OpenPostgresStore(read.text);
        case LocationKind::Refused:
            break;
    }
    return {nullptr, read.refusal};
}

OpenedService OpenFactoryService(const std::string& location, const std::string& programDirectory) {
    OpenedStore opened = OpenFactoryStore(location, programDirectory);
    return {std::move(opened.store), std::move(opened.error)};
}

}  // namespace factory
