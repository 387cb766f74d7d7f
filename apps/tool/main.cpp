// raz6100set and raz6100set-factory: the tool in its user or factory edition.

#include <QApplication>

#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Application.h"
#include "app/SettingsFile.h"
#include "apps/tool/SimulatedLine.h"
#include "apps/tool/ToolOptions.h"
#include "platform/ExecutableDir.h"
#include "platform/SerialPorts.h"
#include "qtview/QtHost.h"
#include "transport/SerialPort.h"

namespace {

#ifdef RAZ_FACTORY_EDITION
constexpr bool kUserEdition = false;
constexpr std::string_view kProgram = "raz6100set-factory";
#else
constexpr bool kUserEdition = true;
constexpr std::string_view kProgram = "raz6100set";
#endif

constexpr int kExitUsage = 2;

std::vector<int> ListPortNumbers() {
    std::vector<int> numbers;
    for (const platform::SerialPortEntry& entry : platform::ListSerialPorts()) {
        numbers.push_back(entry.number);
    }
    return numbers;
}

int RunTool(int argc, char** argv, const tool::ToolOptions& options) {
    std::unique_ptr<tool::SimulatedLine> simulated;
    if (options.simulate) {
        try {
            simulated = std::make_unique<tool::SimulatedLine>();
        } catch (const std::system_error& error) {
            std::cerr << kProgram << ": no simulated module: " << error.what() << std::endl;
            return 1;
        }
        std::cerr << kProgram << ": simulated module on COM" << simulated->ComNumber() << " ("
                  << simulated->Device() << ")" << std::endl;
    }
    QApplication application(argc, argv);
    qtview::QtHost host;
    transport::CSerialPort port(host);
    app::MainWindowServices services;
    services.port = &port;
    services.listPorts = ListPortNumbers;
    services.settingsPath = app::SettingsFilePath(platform::ExecutableDirectory());
    app::CRAZ6100SETApp tool(host, kUserEdition, options.diagnostic);
    tool.Run(options.orderText, std::move(services));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const tool::ToolOptions options = tool::ParseToolOptions(arguments);
    if (!options.error.empty()) {
        std::cerr << kProgram << ": " << options.error << std::endl;
        return kExitUsage;
    }
    switch (options.action) {
        case tool::ToolAction::Help:
            std::cout << tool::ToolHelpText(kProgram);
            return 0;
        case tool::ToolAction::Version:
            std::cout << kProgram << " 1.1." << app::kBuildNumber << std::endl;
            return 0;
        case tool::ToolAction::Run:
            break;
    }
    return RunTool(argc, argv, options);
}
