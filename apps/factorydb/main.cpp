// raz6100-factorydb: administration of the factory database.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/BuildInfo.h"
#include "factory/admin/FactoryDbTool.h"
#include "platform/CommandLine.h"
#include "platform/ExecutableDir.h"

int main(int argc, char** argv) {
    const std::vector<std::string> texts = platform::ProgramArguments(argc, argv);
    // These views point into the strings held by `texts`, so `texts` has to stay alive and
    // unchanged until RunFactoryDbTool returns; being const and declared in the same scope, it
    // does.
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    const std::string version = "1.1." + std::to_string(app::kBuildNumber);
    return factory::RunFactoryDbTool(arguments, platform::ExecutableDirectory(), version, std::cout,
                                     std::cerr);
}
