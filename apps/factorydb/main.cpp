// raz6100-factorydb: administration of the factory database.

#include <iostream>
#include <string_view>
#include <vector>

#include "factory/admin/FactoryDbTool.h"
#include "platform/ExecutableDir.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return factory::RunFactoryDbTool(arguments, platform::ExecutableDirectory(), std::cout,
                                     std::cerr);
}
