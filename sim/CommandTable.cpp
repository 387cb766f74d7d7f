/*
 * Maps a request's function byte to the row that describes how it is served. The rows are
 * constants built at compile time, and the lookup hands out a pointer to one of them without
 * calling its handler or checking its firmware and address conditions. Applying those conditions
 * is left to the caller.
 */
#include "sim/Commands.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

// The array takes its size from the rows, so a new row needs no count changed. Enter download
// (0x84) is served by both firmwares because it moves a running program into the boot loader,
// which alone takes the 0x85 and 0x86 that follow.
constexpr std::array kCommands{
    Command{0x02, &AqPoint, Firmware::Application, false},
    Command{0x03, &ReadHoldingRegisters, Firmware::Application, false},
    Command{0x10, &WriteHoldingRegisters, Firmware::Application, false},
    Command{0x11, &Identify, Firmware::Both, true},
    Command{0x7A, &WriteClock, Firmware::Application, false},
    Command{0x7B, &ReadClock, Firmware::Application, false},
    Command{0x7C, &RunLedTest, Firmware::Application, false},
    Command{0x7D, &SlaveParameters, Firmware::Application, false},
    Command{0x7E, &WriteParameterBlock, Firmware::Application, false},
    Command{0x7F, &ReadParameterBlock, Firmware::Application, false},
    Command{0x80, &RunRamTest, Firmware::Application, false},
    Command{0x82, &ClearProgram, Firmware::Application, false},
    Command{0x83, &LedBoardDetection, Firmware::Application, false},
    Command{0x84, &EnterDownload, Firmware::Both, true},
    Command{0x85, &SetPacketCount, Firmware::BootLoader, true},
    Command{0x86, &StorePacket, Firmware::BootLoader, true},
    Command{0x87, &ReadBootLoaderVersion, Firmware::Both, true},
    Command{0x88, &ForceRun, Firmware::Application, true},
    Command{0x91, &WriteHardwareIdentity, Firmware::Application, true},
    Command{0x92, &RestoreDefaults, Firmware::Application, false},
    Command{0x95, &SaveParameters, Firmware::Application, false},
    Command{0x96, &RestoreParameters, Firmware::Application, false},
    Command{0x97, &TestZigbee, Firmware::Application, false},
    Command{0x98, &ReadZigbeeConfig, Firmware::Application, false},
    Command{0x99, &WriteZigbeeConfig, Firmware::Application, false},
    Command{0xA0, &HighSpeedStart, Firmware::Application, false},
    Command{0xA1, &HighSpeedValues, Firmware::Application, false},
    Command{0xA2, &ReadRedundancy, Firmware::Application, false},
    Command{0xA3, &WriteRedundancy, Firmware::Application, false},
    Command{0xA4, &ReadRetentionArea, Firmware::Application, false},
    Command{0xA5, &WriteRetentionArea, Firmware::Application, false},
    Command{0xA6, &ReadControlBlock, Firmware::Application, false},
    Command{0xA7, &WriteControlBlock, Firmware::Application, false},
};

}  // namespace

// Scans from the top, so row order is free, but of two rows with the same byte only the first
// would be found. The pointer stays valid for the whole run.
const Command* FindCommand(std::uint8_t function) {
    const auto it = std::ranges::find(kCommands, function, &Command::function);
    // 0x85 yields the SetPacketCount row; 0x81 has no row, so the search ends at end(), which must
    // not be dereferenced.
    return it == kCommands.end() ? nullptr : &*it;
}

}  // namespace sim
