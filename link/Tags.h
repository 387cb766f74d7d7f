#pragma once
// Request kinds travelling with each queued frame (never sent on the wire).

namespace devlink::tag {

constexpr int kProperty = 0;                  // property-page reads and writes (0xA2-0xA7)
constexpr int kClockRead = 998;               // 0x7B
constexpr int kMaintenance = 999;             // 0x7A from fields, 0x82, 0x83, 0x95, short 0x96
constexpr int kIdentify = 10001;              // 0x11
constexpr int kIoPoll = 10002;                // 0x03 at 0x2714; force run 0x88
constexpr int kParameterRead = 10003;         // 0x7F; boot-loader version 0x87
constexpr int kParameterWrite = 10004;        // 0x7E
constexpr int kOutputWrite = 10005;           // 0x10 at 0x2714
constexpr int kSlaveRead = 10006;             // 0x7D read
constexpr int kSlaveWrite = 10007;            // 0x7D write
constexpr int kAq0Point = 10008;              // 0x02
constexpr int kAq0Calibration = 10009;        // 0x02
constexpr int kAq1Point = 10010;              // 0x02
constexpr int kAq1Calibration = 10011;        // 0x02
constexpr int kRunLedTest = 10012;            // 0x7C
constexpr int kClockSetToPc = 10013;          // 0x7A
constexpr int kDeviceVersion = 10014;         // 0x03 at 0x048C
constexpr int kEnterDownload = 10016;         // 0x84
constexpr int kPacketCount = 10017;           // 0x85
constexpr int kProgramPacket = 10018;         // 0x86
constexpr int kMarkerFast = 10019;            // no bytes: PC side to 115200 baud
constexpr int kMarkerFinish = 10020;          // no bytes: back to 9600 baud, finish the download
constexpr int kRamTest = 10022;               // 0x80
constexpr int kMarkerClearTag = 10023;        // no bytes: clear the current tag
constexpr int kZigbee = 10024;                // 0x97, 0x98, 0x99
constexpr int kRestoreDefaults = 10025;       // 0x92
constexpr int kRestoreSelected = 10026;       // long 0x96; high-speed start/stop 0xA0
constexpr int kHighSpeedValues = 10027;       // 0xA1
constexpr int kHardwareVersionRead = 30008;   // hardware-version framing
constexpr int kHardwareVersionWrite = 30009;  // 0x91

}  // namespace devlink::tag
