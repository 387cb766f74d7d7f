#pragma once
// Control ids of the main window, and its timers.

namespace app::id {

// Header line
constexpr int kCommCount = 1000;
constexpr int kErrorCount = 1001;
constexpr int kHardAddress = 1120;
constexpr int kBattery = 1131;
constexpr int kDeviceNumber = 1076;
constexpr int kInternalVersion = 1121;
constexpr int kPortList = 1358;
constexpr int kHardwareVersion = 1133;

// Module information
constexpr int kSoftAddress = 1011;
constexpr int kSerialNumber = 1014;
constexpr int kProductionDate = 1015;
constexpr int kDatePicker = 1116;
constexpr int kProductionTime = 1016;
constexpr int kPcTimeIntoProduction = 1118;
constexpr int kAq0Mode = 1115;
constexpr int kAq1Mode = 1117;

// Other settings
constexpr int kRecoveryWord = 1156;
constexpr int kRecoveryScan = 1158;
constexpr int kDebounce = 1152;

// Real-time clock
constexpr int kClockYear = 1142;
constexpr int kClockMonth = 1143;
constexpr int kClockDay = 1144;
constexpr int kClockHour = 1145;
constexpr int kClockMinute = 1146;
constexpr int kClockSecond = 1147;
constexpr int kClockWeekday = 1173;
constexpr int kClockRead = 1148;
constexpr int kClockWrite = 1149;

// High-speed inputs and outputs
constexpr int kHighSpeedDi20 = 1339;
constexpr int kHighSpeedDi21 = 1338;
constexpr int kHighSpeedDi22 = 1330;
constexpr int kHighSpeedDi23 = 1331;
constexpr int kHighSpeedQ00 = 1332;
constexpr int kHighSpeedQ01 = 1333;
constexpr int kHighSpeedWrite = 1334;

// Maintenance
constexpr int kRunLedTest = 1132;
constexpr int kForceRun = 1170;
constexpr int kBackupParameters = 1172;
constexpr int kRestoreParameters = 1171;
constexpr int kClearProgram = 1129;
constexpr int kRestoreDefaults = 1327;
constexpr int kRestoreSelected = 1356;
constexpr int kLedBoardDetectOn = 1128;
constexpr int kLedBoardDetectOff = 1130;

// Bottom buttons
constexpr int kSaveParameters = 1122;
constexpr int kImportParameters = 1150;
constexpr int kWriteAll = 1141;

// Hidden controls
constexpr int kDateText = 1002;
constexpr int kTimeText = 1003;
constexpr int kPortListCopy = 1008;
constexpr int kPcBaudList = 1009;
constexpr int kModuleNames = 1010;
constexpr int kModuleType = 1018;
constexpr int kSetEnd = 1086;

// Commands without a visible control
constexpr int kOpenLink = 1005;
constexpr int kStopLink = 1006;
constexpr int kStartSelected = 1007;

// Buttons
constexpr int kModifyParameters = 1004;
constexpr int kReadParameters = 1093;
constexpr int kSlaveConfig = 1012;
constexpr int kInitialise = 1119;
constexpr int kUploadParameters = 1389;
constexpr int kDownloadOrder = 1390;
constexpr int kDownloadFinalTuning = 1391;
constexpr int kRamTest = 1127;
constexpr int kAqCalibration = 1362;
constexpr int kZigbeeConfig = 1135;

// Command lines
constexpr int kSentFrame = 1073;
constexpr int kReceivedFrame = 1074;
constexpr int kStatusLine = 1075;

// Upgrade group
constexpr int kProgramPath = 1159;
constexpr int kBrowse = 1163;
constexpr int kUpgrade = 1164;
constexpr int kUpgradeProgress = 1162;
constexpr int kUpgradeStatus = 1165;
constexpr int kBootVersion = 1166;

// Digital inputs: labels I20-I23 and the LEDs I20-I23 hidden on a RAZ6100.
constexpr int kInputLabelI20 = 1137;
constexpr int kInputLedI20 = 1059;
// Digital outputs
constexpr int kOutputLedQ17 = 1111;
constexpr int kOutputLedQ18 = 1112;
constexpr int kOutputLedQ19 = 1125;
constexpr int kOutputLedQ20 = 1126;
constexpr int kOutputButtonAq1 = 1055;
constexpr int kOutputButtonQ18 = 1056;
constexpr int kOutputButtonQ19 = 1123;
constexpr int kOutputButtonQ20 = 1124;

}  // namespace app::id

namespace app::timer {

constexpr int kClock = 1;
constexpr int kIdentifyPoll = 2;
constexpr int kSend = 3;
constexpr int kReplyTimeout = 4;
constexpr int kIoPoll = 5;
constexpr int kReopen = 6;
constexpr int kHardwareVersionPoll = 7;
constexpr int kWorkflowStep = 10;
// Once a second while the port has gone away: tries to open it again, without a box.
constexpr int kPortRetry = 20;
// Every 50 ms while a factory-database call runs off the window's thread: takes its answer.
constexpr int kBackgroundPoll = 21;

}  // namespace app::timer
