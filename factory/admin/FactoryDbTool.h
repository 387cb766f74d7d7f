#pragma once
// raz6100-factorydb, the factory database's administration from the command line: create the
// tables, add upgrade images, set final-tuning texts, list and export uploaded records.

#include <ostream>
#include <string_view>
#include <vector>

namespace factory {

constexpr int kAdminOk = 0;
constexpr int kAdminFailed = 1;  // the store failed, or what was asked for is not there
constexpr int kAdminUsage = 2;   // the command line cannot be used

// Runs the command line `arguments` (without the program name); results go to `out`, messages
// to `err`. `programDirectory` holds the default database file; `version` is what --version
// prints after the program's name.
int RunFactoryDbTool(const std::vector<std::string_view>& arguments,
                     std::string_view programDirectory, std::string_view version, std::ostream& out,
                     std::ostream& err);

}  // namespace factory
