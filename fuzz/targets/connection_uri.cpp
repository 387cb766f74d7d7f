// The password masking of PostgreSQL connection URIs (the settings' `factorydb`, the admin
// tool's --db): the input is one URI. Wherever libpq itself finds a password, the masked URI
// must give libpq none but "***", and a message quoting the URI must keep no password.

#include <libpq-fe.h>

#include <cstdint>
#include <optional>
#include <string>

#include "factory/postgres/ConnectionUri.h"

namespace {

// The password libpq reads from `uri`; nothing when it reads none or cannot read the URI.
std::optional<std::string> LibpqPassword(const std::string& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    PQfreemem(error);
    if (options == nullptr) return std::nullopt;
    std::optional<std::string> password;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (std::string(option->keyword) == "password" && option->val != nullptr &&
            *option->val != '\0') {
            password = option->val;
        }
    }
    PQconninfoFree(options);
    return password;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string uri(reinterpret_cast<const char*>(data), size);
    const std::string masked = factory::MaskPassword(uri);
    const std::string message = factory::MaskPasswordIn("cannot connect to " + uri, uri);
    const bool isUri = uri.starts_with("postgresql://") || uri.starts_with("postgres://");
    if (!isUri || uri.find('\0') != std::string::npos) return 0;
    const std::optional<std::string> password = LibpqPassword(uri);
    if (!password || *password == "***") return 0;
    const std::optional<std::string> left = LibpqPassword(masked);
    if (left && *left != "***") __builtin_trap();
    if (message.find(uri) != std::string::npos) __builtin_trap();
    return 0;
}
