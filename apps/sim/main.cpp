// raz6100-sim: a simulated module on a new pseudo-terminal.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/BuildInfo.h"
#include "apps/sim/SimOptions.h"
#include "platform/Clock.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialDevice.h"
#include "platform/StopSignal.h"
#include "sim/MeterThread.h"
#include "sim/PtyServer.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoTerminal = 1;
constexpr int kExitNoMeter = 1;

// The measuring instrument as the options ask for it; null with --no-meter. Throws
// std::system_error when its address is taken.
std::unique_ptr<sim::MeterThread> StartMeter(const simapp::SimOptions& options,
                                             const sim::Module& module) {
    if (!options.meter) return nullptr;
    std::unique_ptr<sim::Meter> meter =
        options.meterAddress ? std::make_unique<sim::Meter>(module, *options.meterAddress)
                             : sim::Meter::OnFreeLoopback(module);
    return std::make_unique<sim::MeterThread>(std::move(meter));
}

// Asked between frames: the file's appearance swaps the unit on the line for the next one.
void NextUnitWhenAsked(const std::string& file, sim::Module& module) {
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) return;
    std::filesystem::remove(file, error);
    module.NextUnit();
    std::cerr << "raz6100-sim: the next unit is on the line, serial number "
              << module.parameters().serialNumber() << std::endl;
}

int Serve(const simapp::SimOptions& options) {
    platform::CatchStopSignals();
    sim::Module module(options.model, options.address);
    simapp::ApplyOptions(options, module);
    module.SetTimeSource(platform::TickMilliseconds);  // the module's clock runs in real time
    std::unique_ptr<sim::MeterThread> meter;
    try {
        meter = StartMeter(options, module);
    } catch (const std::system_error& error) {
        std::cerr << "raz6100-sim: no measuring instrument: " << error.what() << std::endl;
        return kExitNoMeter;
    }
    try {
        platform::PseudoTerminal terminal;
        // The first line is the entry alone, for scripts and tests to read; the instrument's
        // address follows on a line of its own.
        std::cout << "COM" << options.comNumber << "=" << terminal.SlavePath() << std::endl;
        if (meter) {
            std::cout << "meter=" << meter->meter().AddressText() << ":" << sim::kMeterPort
                      << std::endl;
        }
        std::cerr << "raz6100-sim: module at address " << int{options.address}
                  << " is waiting; start the tool with RAZ6100_PORTS='COM" << options.comNumber
                  << "=" << terminal.SlavePath() << "'. Ctrl+C ends." << std::endl;
        sim::PtyServerOptions serverOptions;
        // Paced, the line is emulated both ways: requests and answers take their time.
        serverOptions.pace = options.pace;
        serverOptions.paceRequests = options.pace;
        const auto stopRequested = [&options, &module] {
            NextUnitWhenAsked(options.nextUnitFile, module);
            return platform::StopSignalReceived();
        };
        // A paced line keeps its timing only when the server wakes on time.
        if (options.pace) platform::RaiseCurrentThreadPriority();
        sim::PtyServer(module, terminal, serverOptions, stopRequested).Run();
    } catch (const std::system_error& error) {
        std::cerr << "raz6100-sim: no pseudo-terminal: " << error.what() << std::endl;
        return kExitNoTerminal;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const simapp::SimCommandLine commandLine = simapp::ParseSimCommandLine(arguments);
    if (!commandLine.error.empty()) {
        std::cerr << "raz6100-sim: " << commandLine.error << std::endl;
        return kExitUsage;
    }
    switch (commandLine.action) {
        case simapp::SimAction::Help:
            std::cout << simapp::SimHelpText();
            return 0;
        case simapp::SimAction::Version:
            std::cout << "raz6100-sim 1.1." << app::kBuildNumber << std::endl;
            return 0;
        case simapp::SimAction::Run:
            break;
    }
    return Serve(commandLine.options);
}
