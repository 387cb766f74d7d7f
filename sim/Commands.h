#pragma once
// The module's command table: one row per function byte, naming the handler that answers it,
// the firmware that serves it and whether it is also taken at address 0. A new function is
// one handler and one row; the others stay untouched.

#include <cstdint>
#include <span>

#include "sim/Frame.h"
#include "sim/ModuleState.h"

namespace sim {

// Answers one request from the module's state. `payload` is the bytes between the function
// byte and the CRC. Returns the whole reply (CRC included); empty: no answer.
using CommandHandler = Reply (*)(ModuleState& state, std::span<const std::uint8_t> payload);

// Which firmware answers a command: the user program, the boot loader, or both.
enum class Firmware { Application, BootLoader, Both };

struct Command {
    std::uint8_t function;
    CommandHandler handler;
    Firmware servedBy;
    // Also taken when sent to address 0: the identify poll and the requests the tool always
    // sends to address 0.
    bool atAddressZero;
};

// The row of `function`, or nullptr when the module does not know it.
const Command* FindCommand(std::uint8_t function);

// Identity (IdentityCommands.cpp).
Reply Identify(ModuleState& state, std::span<const std::uint8_t> payload);               // 0x11
Reply ReadBootLoaderVersion(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x87
// The answer to the fixed hardware-version request, which is not in the table.
Reply HardwareVersionAnswer(const ModuleState& state);

// Data reads (DataCommands.cpp).
Reply ReadHoldingRegisters(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x03
Reply ReadClock(ModuleState& state, std::span<const std::uint8_t> payload);             // 0x7B
Reply ReadParameterBlock(ModuleState& state, std::span<const std::uint8_t> payload);    // 0x7F

// Parameter and identity writes (ParameterCommands.cpp).
Reply WriteParameterBlock(ModuleState& state, std::span<const std::uint8_t> payload);    // 0x7E
Reply WriteHardwareIdentity(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x91

// I/O panel requests (IoCommands.cpp).
Reply AqPoint(ModuleState& state, std::span<const std::uint8_t> payload);                // 0x02
Reply WriteHoldingRegisters(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x10
Reply HighSpeedStart(ModuleState& state, std::span<const std::uint8_t> payload);         // 0xA0
Reply HighSpeedValues(ModuleState& state, std::span<const std::uint8_t> payload);        // 0xA1

// Maintenance requests (MaintenanceCommands.cpp).
Reply WriteClock(ModuleState& state, std::span<const std::uint8_t> payload);         // 0x7A
Reply RunLedTest(ModuleState& state, std::span<const std::uint8_t> payload);         // 0x7C
Reply ClearProgram(ModuleState& state, std::span<const std::uint8_t> payload);       // 0x82
Reply LedBoardDetection(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x83
Reply ForceRun(ModuleState& state, std::span<const std::uint8_t> payload);           // 0x88
Reply RestoreDefaults(ModuleState& state, std::span<const std::uint8_t> payload);    // 0x92
Reply SaveParameters(ModuleState& state, std::span<const std::uint8_t> payload);     // 0x95
Reply RestoreParameters(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x96

// ZigBee radio (ZigbeeCommands.cpp).
Reply TestZigbee(ModuleState& state, std::span<const std::uint8_t> payload);         // 0x97
Reply ReadZigbeeConfig(ModuleState& state, std::span<const std::uint8_t> payload);   // 0x98
Reply WriteZigbeeConfig(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x99

// Slave entries (SlaveCommands.cpp).
Reply SlaveParameters(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x7D

// RAM test (RamTestCommands.cpp).
Reply RunRamTest(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x80

// Property-page blocks (PropertyCommands.cpp).
Reply ReadRedundancy(ModuleState& state, std::span<const std::uint8_t> payload);      // 0xA2
Reply WriteRedundancy(ModuleState& state, std::span<const std::uint8_t> payload);     // 0xA3
Reply ReadRetentionArea(ModuleState& state, std::span<const std::uint8_t> payload);   // 0xA4
Reply WriteRetentionArea(ModuleState& state, std::span<const std::uint8_t> payload);  // 0xA5
Reply ReadControlBlock(ModuleState& state, std::span<const std::uint8_t> payload);    // 0xA6
Reply WriteControlBlock(ModuleState& state, std::span<const std::uint8_t> payload);   // 0xA7

// Program download in the boot loader (DownloadCommands.cpp).
Reply EnterDownload(ModuleState& state, std::span<const std::uint8_t> payload);   // 0x84
Reply SetPacketCount(ModuleState& state, std::span<const std::uint8_t> payload);  // 0x85
Reply StorePacket(ModuleState& state, std::span<const std::uint8_t> payload);     // 0x86
// Switches the module off and on: a boot loader written since starts.
void PowerCycle(ModuleState& state);
// True while a written boot loader waits for the power cycle, which comes by itself once
// DownloadState::powerCycleAfterMs have passed.
bool PoweredDown(ModuleState& state);

}  // namespace sim
