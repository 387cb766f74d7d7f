// A build without libpq (the Windows build) has no PostgreSQL store: the store suites run against
// SQLite only, and no test server is ever asked for.

#include <vector>

#include "tests/support/FreshStore.h"
#include "tests/support/TestPostgres.h"

namespace testsupport {

std::vector<StoreKind> BuiltStoreKinds() {
    return {StoreKind::Sqlite};
}

PostgresTestDatabase::PostgresTestDatabase()
    : missing_("this build has no PostgreSQL store (libpq was not found when it was built)") {}

PostgresTestDatabase::~PostgresTestDatabase() = default;

}  // namespace testsupport
