// The store opener of a build without SQLite (the Windows cross build): every location is
// refused with the reason, so that an upload says why it cannot be done.

#include "factory/service/OpenFactoryService.h"

namespace factory {

OpenedService OpenFactoryService(const std::string& /*location*/,
                                 const std::string& /*programDirectory*/) {
    return {nullptr, "this build has no factory database (SQLite was not found when it was built)"};
}

}  // namespace factory
