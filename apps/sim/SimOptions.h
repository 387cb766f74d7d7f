#pragma once
// The command line of raz6100-sim.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/Module.h"

namespace simapp {

struct SimOptions {
    int comNumber = 9;  // the n of the "COMn=<device>" entry printed for RAZ6100_PORTS
    sim::Model model = sim::Model::RAZ6100;
    std::uint8_t address = 1;
    bool bootLoader = false;
    std::optional<std::uint8_t> bootVersion;     // high half major, low half minor
    std::optional<std::uint16_t> deviceVersion;  // the four hex digits the tool shows after "V"
    std::optional<std::string> hardwareVersion;
    std::optional<unsigned> replyDelayMs;
    int baud = 9600;    // the module's line speed outside a download
    bool pace = false;  // answers go out at the baud rate the tool set
    bool meter = true;  // serve the measuring instrument beside the module
    // Its address (host byte order); without one, the first free 127.0.0.N from N = 2 on.
    std::optional<std::uint32_t> meterAddress;
    // When this file appears, the next unit takes the line (Module::NextUnit) and the file is
    // removed; empty: never.
    std::string nextUnitFile;
};

enum class SimAction { Run, Help, Version };

struct SimCommandLine {
    SimAction action = SimAction::Run;
    SimOptions options;
    std::string error;  // one line; set when the command line is refused
};

// Reads the arguments after the program name. Options take their value as the next argument
// or after '=' ("--com 9", "--com=9").
SimCommandLine ParseSimCommandLine(std::span<const std::string_view> arguments);

// Purpose, options and an example, for --help.
std::string SimHelpText();

// Gives `module` the versions, boot-loader state and reply delay of `options`.
void ApplyOptions(const SimOptions& options, sim::Module& module);

}  // namespace simapp
