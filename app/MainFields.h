#pragma once
// Fields of the main window bound to its controls by data exchange.

#include <string>

namespace app {

struct MainFields {
    std::string commCount;        // 1000
    std::string errorCount;       // 1001
    std::string sentFrame;        // 1073
    std::string receivedFrame;    // 1074
    std::string status;           // 1075
    std::string date;             // 1002
    std::string time;             // 1003
    std::string hardwareVersion;  // 1133
    int setEnd = 0;               // 1086
};

}  // namespace app
