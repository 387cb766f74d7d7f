#include "factory/sqlite/SqliteFactoryStore.h"
#include "factory/store/StoreKinds.h"

namespace factory {

OpenedStore OpenSqliteStore(const std::string& path) {
    return {std::make_unique<SqliteFactoryStore>(path), {}};
}

}  // namespace factory
