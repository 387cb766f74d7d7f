// A build without libpq (the Windows cross build): PostgreSQL servers are refused with the
// reason. The URI is not repeated, so no password can show.

#include "factory/store/StoreKinds.h"

namespace factory {

OpenedStore OpenPostgresStore(const std::string& /*uri*/) {
    return {
        nullptr,
        "this build has no PostgreSQL factory database (libpq was not found when it was built)"};
}

}  // namespace factory
