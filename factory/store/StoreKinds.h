#pragma once
// The openers of each kind of store; a kind this build lacks refuses with the reason.

#include <string>

#include "factory/service/OpenFactoryService.h"

namespace factory {

OpenedStore OpenSqliteStore(const std::string& path);
OpenedStore OpenPostgresStore(const std::string& uri);

}  // namespace factory
