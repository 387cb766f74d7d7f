#pragma once
// Control ids of the main window's I/O panel: the digital inputs and outputs, the analogue
// output groups and the high-speed check boxes.

#include <array>

namespace module::io_id {

// Input LEDs in bit order I00 to I23.
constexpr std::array<int, 24> kInputLeds = {1017, 1020, 1021, 1022, 1023, 1024, 1025, 1026,
                                            1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034,
                                            1035, 1036, 1037, 1019, 1059, 1060, 1061, 1062};
// Output LEDs Q00 to Q15 are 1094 to 1109; those of bits 0 to 4 of outputs 1 (AQ0 and AQ1
// as outputs, Q18, Q19, Q20) follow.
constexpr int kFirstOutputLed = 1094;
constexpr std::array<int, 5> kUpperOutputLeds = {1110, 1111, 1112, 1125, 1126};

// Output buttons Q00 to Q15, AQ0, AQ1 and Q18 share one handler.
constexpr int kFirstOutputButton = 1038;
constexpr int kLastOutputButton = 1056;
constexpr int kFirstUpperOutputButton = 1054;  // bit 0 of outputs 1

// Analogue outputs.
constexpr int kAq0ZeroOutput = 1089;
constexpr int kAq0FullOutput = 1090;
constexpr int kAq1ZeroOutput = 1091;
constexpr int kAq1FullOutput = 1092;
constexpr int kAq0ZeroWrite = 1063;
constexpr int kAq0FullWrite = 1064;
constexpr int kAq1ZeroWrite = 1068;
constexpr int kAq1FullWrite = 1069;
constexpr int kAq0OutputWrite = 1071;
constexpr int kAq1OutputWrite = 1072;

// High-speed start and stop check boxes.
constexpr int kStartDi20 = 1337;
constexpr int kStartDi21 = 1336;
constexpr int kStartDi22 = 1326;
constexpr int kStartDi23 = 1335;
constexpr int kStartQ00 = 1328;
constexpr int kStartQ01 = 1329;

}  // namespace module::io_id
