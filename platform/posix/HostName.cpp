// The host name on POSIX systems.

#include "platform/HostName.h"

#include <unistd.h>

#include <array>

namespace platform {

std::string HostName() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

}  // namespace platform
