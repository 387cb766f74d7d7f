#include "factory/postgres/PostgresFactoryStore.h"
#include "factory/store/StoreKinds.h"

namespace factory {

OpenedStore OpenPostgresStore(const std::string& uri) {
    return {std::make_unique<PostgresFactoryStore>(uri), {}};
}

}  // namespace factory
