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

// True when `location` names a PostgreSQL server (a connection URI or libpq's keyword form).
bool IsPostgresLocation(const std::string& location);

// The store at `location`, read by ReadStoreLocation (factory/store/StoreLocation.h): a
// PostgreSQL server for a connection string, a SQLite file for a path (UTF-8),
// kDefaultFactoryDbName in `programDirectory` when empty. A value that is neither, and a kind of
// store this build lacks, are refused with the reason. Opening touches nothing; each call of the
// store connects.
OpenedStore OpenFactoryStore(const std::string& location, const std::string& programDirectory);

// The same, for the tool's three operations.
OpenedService OpenFactoryService(const std::string& location, const std::string& programDirectory);

}  // namespace factory
