#include <cstdlib>
#include <string>

#include "tests/support/TestPostgres.h"

namespace testsupport {

bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

}  // namespace testsupport
