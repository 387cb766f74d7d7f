#pragma once
// The computer's name, the default name of a production station.

#include <string>

namespace platform {

// The host name in UTF-8; empty when the system cannot tell.
std::string HostName();

}  // namespace platform
