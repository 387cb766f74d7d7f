// Windows names its ports itself; the registry listing says no more about them here.

#include "platform/PortDetails.h"

namespace platform {

PortDetails DescribePort(const std::string& /*device*/) {
    PortDetails details;
    details.exists = true;
    return details;
}

}  // namespace platform
