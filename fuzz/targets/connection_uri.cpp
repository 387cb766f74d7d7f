// The password masking of PostgreSQL connection strings (the settings' `factorydb`, the admin
// tool's --db): the input is one URI or one keyword/value string. Wherever libpq itself finds a
// password, the masked string must give libpq none but "***", a message quoting the string must
// keep no password, and the refusal of a string libpq would misread must quote none of it.

#include <libpq-fe.h>

#include <cstdint>
#include <optional>
#include <string>

#include "factory/postgres/ConnectionUri.h"

namespace {

// The password libpq reads from `conninfo`; nothing when it reads none or cannot read it.
std::optional<std::string> LibpqPassword(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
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
    const std::string conninfo(reinterpret_cast<const char*>(data), size);
    const std::string masked = factory::MaskPassword(conninfo);
    const std::string message = factory::MaskPasswordIn("cannot connect to " + conninfo, conninfo);
    const bool refused = !factory::ConnectionStringProblem(conninfo).empty();
    if (conninfo.find('\0') != std::string::npos) return 0;
    const std::optional<std::string> password = LibpqPassword(conninfo);
    if (refused || !password || password->find('*') != std::string::npos) return 0;
    const std::optional<std::string> left = LibpqPassword(masked);
    if (left && *left != "***") __builtin_trap();
    if (message.find(*password) != std::string::npos) __builtin_trap();
    return 0;
}
