#pragma once
// The text of --list-ports: every COM number the tool offers, what device it is, and whether
// the user may open it.

#include <functional>
#include <string>
#include <vector>

#include "platform/PortDetails.h"
#include "platform/SerialPorts.h"

namespace tool {

// One block per port in list order, then the malformed entries of the port map, if any.
// `describe` tells what a device is (platform::DescribePort on the machine).
std::string PortReport(const std::vector<platform::SerialPortEntry>& ports,
                       const std::function<platform::PortDetails(const std::string&)>& describe,
                       const std::vector<std::string>& malformedMapEntries);

}  // namespace tool
