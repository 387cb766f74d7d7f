#pragma once
// Finding the factory database the settings name.

#include <memory>
#include <string>

#include "factory/service/FactoryService.h"

namespace factory {

constexpr const char* kDefaultFactoryDbName = "factory.db";

struct OpenedService {
    std::unique_ptr<FactoryService> service;  // null when `error` says why
    std::string error;
};

struct OpenedStore {
    std::unique_ptr<FactoryStore> store;  // null when `error` says why
    std::string error;
};

// True when `location` is a PostgreSQL connection URI ("postgresql://" or "postgres://").
bool IsPostgresLocation(const std::string& location);

// The store at `location`: a PostgreSQL server for a connection URI (handed to libpq as it
// stands), else a SQLite file path (UTF-8), kDefaultFactoryDbName in `programDirectory` when
// empty. Opening touches nothing; each call of the store connects. A kind of store this build
// lacks is refused with the reason.
OpenedStore OpenFactoryStore(const std::string& location, const std::string& programDirectory);

// The same, for the tool's three operations.
OpenedService OpenFactoryService(const std::string& location, const std::string& programDirectory);

}  // namespace factory
