#pragma once
// What the store fault tests share: a store opened as the tool opens it, and uploads of the
// size real records have.

#include <memory>
#include <string>

#include "factory/service/OpenFactoryService.h"

namespace storetest {

inline std::unique_ptr<factory::FactoryStore> Open(const std::string& location) {
    return factory::OpenFactoryStore(location, "/nonexistent").store;
}

inline factory::ParameterUpload Upload(const std::string& device, const std::string& station) {
    // A record of the size real ones have, and more, so that a write takes a while.
    return {device, "E001", "2026/01/05 08:00:00", station, std::string(64 * 1024, 'r') + device};
}

}  // namespace storetest
