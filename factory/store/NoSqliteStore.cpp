// A build without SQLite (the Windows cross build): station files are refused with the reason,
// so that an upload says why it cannot be done.

#include "factory/store/StoreKinds.h"

namespace factory {

OpenedStore OpenSqliteStore(const std::string& /*path*/) {
    return {nullptr,
            "this build has no factory database file (SQLite was not found when it was built)"};
}

}  // namespace factory
