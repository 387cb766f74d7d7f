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

// The store at `location`: a SQLite file path (UTF-8), or kDefaultFactoryDbName in
// `programDirectory` when empty. Opening touches nothing; each call of the service connects.
// A "postgresql://" location is refused: this build has no PostgreSQL store.
OpenedService OpenFactoryService(const std::string& location, const std::string& programDirectory);

}  // namespace factory
