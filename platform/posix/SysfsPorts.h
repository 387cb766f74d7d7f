#pragma once
// Port descriptions read from sysfs and /dev under a root directory, so that tests can point
// them at a fake tree.

#include <filesystem>
#include <string>

#include "platform/PortDetails.h"

namespace platform {

// Describes `device` (an absolute path such as "/dev/ttyUSB0") as found under `root`:
// `root`/sys/class/tty/<name>, `root`/dev/serial/by-id and the node `root``device`; access is
// decided for `user`. A root of "/" describes the machine itself.
PortDetails DescribePortUnder(const std::filesystem::path& root, const std::string& device,
                              const UserIdentity& user);

}  // namespace platform
