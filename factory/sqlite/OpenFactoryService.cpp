/*
 * Chooses the SQLite file for a location, falling back to the default name in the program's
 * directory.
 */
#include "factory/service/OpenFactoryService.h"

#include "factory/sqlite/SqliteFactoryStore.h"

namespace factory {

OpenedService OpenFactoryService(const std::string& location, const std::string& programDirectory) {
    // Without this test a server's URI would be taken as a file path.
    if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
        return {nullptr, "PostgreSQL factory databases are not supported by this build"};
    }
    const std::string path =
        location.empty() ? programDirectory + "/" + kDefaultFactoryDbName : location;
    return {std::make_unique<SqliteFactoryStore>(path), {}};
}

}  // namespace factory
