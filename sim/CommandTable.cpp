#include "sim/Commands.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

constexpr std::array kCommands{
    Command{0x03, &ReadHoldingRegisters, Firmware::Application, false},
    Command{0x11, &Identify, Firmware::Both, true},
    Command{0x7B, &ReadClock, Firmware::Application, false},
    Command{0x7F, &ReadParameterBlock, Firmware::Application, false},
    Command{0x87, &ReadBootLoaderVersion, Firmware::Both, true},
};

}  // namespace

const Command* FindCommand(std::uint8_t function) {
    const auto it = std::ranges::find(kCommands, function, &Command::function);
    return it == kCommands.end() ? nullptr : &*it;
}

}  // namespace sim
