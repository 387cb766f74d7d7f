#pragma once
// --help for the benchmark programs: the usage on standard output, nothing measured.

#include <iostream>
#include <string_view>

namespace bench {

// True when an argument asks for help; the usage has then been printed.
inline bool PrintedHelp(int argc, char** argv, std::string_view usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return true;
        }
    }
    return false;
}

}  // namespace bench
