#pragma once
// Fields of the main window bound to its controls by data exchange. Lists are used through
// their controls; LEDs through their models.

#include <string>

namespace app {

// One of the module's two serial ports: its numeric settings.
struct PortFields {
    std::string interval;      // 1153 / 1154, ms
    std::string wait;          // 1157 / 1161, ms
    std::string errorCount;    // 1151 / 1160
    std::string timeInterval;  // 1155 / 1168, ms
};

struct MainFields {
    // Header line
    std::string commCount;        // 1000
    std::string errorCount;       // 1001
    std::string hardAddress;      // 1120
    std::string battery;          // 1131
    std::string deviceNumber;     // 1076
    std::string internalVersion;  // 1121
    std::string hardwareVersion;  // 1133

    // Module information
    std::string softAddress = "0";   // 1011
    std::string serialNumber = "0";  // 1014
    std::string productionDate;      // 1015
    std::string productionTime;      // 1016

    PortFields port1;
    PortFields port2{"", "1000", "10", "100"};

    // Other settings
    std::string recoveryWord;  // 1156
    std::string recoveryScan;  // 1158, ms
    std::string debounce;      // 1152, 0.1 ms

    // High-speed inputs and outputs
    unsigned highSpeedDi20 = 0;  // 1339
    unsigned highSpeedDi21 = 0;  // 1338
    unsigned highSpeedDi22 = 0;  // 1330
    unsigned highSpeedDi23 = 0;  // 1331
    unsigned highSpeedQ00 = 0;   // 1332
    unsigned highSpeedQ01 = 0;   // 1333

    // Real-time clock
    std::string clockYear;    // 1142
    std::string clockMonth;   // 1143
    std::string clockDay;     // 1144
    std::string clockHour;    // 1145
    std::string clockMinute;  // 1146
    std::string clockSecond;  // 1147

    // Analogue outputs
    std::string aq0Zero = "0";       // 1057
    std::string aq0Full;             // 1058
    std::string aq0Actual;           // 1065
    std::string aq0Output = "2000";  // 1113
    std::string aq1Zero = "0";       // 1066
    std::string aq1Full = "0";       // 1067
    std::string aq1Actual = "0";     // 1070
    std::string aq1Output = "2000";  // 1114

    // Check boxes
    int runLedTest = 0;  // 1132
    int forceRun = 0;    // 1170
    int setEnd = 0;      // 1086, hidden

    // Command lines
    std::string sentFrame;      // 1073
    std::string receivedFrame;  // 1074
    std::string status;         // 1075

    std::string programPath;  // 1159

    // Hidden date and time of the clock timer
    std::string date;  // 1002
    std::string time;  // 1003
};

}  // namespace app
