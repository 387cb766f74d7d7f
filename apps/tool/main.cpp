// raz6100set and raz6100set-factory: the tool in its user or factory edition.

#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Application.h"
#include "app/SettingsFile.h"
#include "apps/tool/PortReport.h"
#include "apps/tool/SimulatedLine.h"
#include "apps/tool/ToolOptions.h"
#include "link/TrafficRecord.h"
#include "link/TrafficTrace.h"
#include "platform/ExecutableDir.h"
#include "platform/SerialPorts.h"
#include "qtview/DialogView.h"
#include "qtview/QtHost.h"
#include "qtview/RuntimeDirectory.h"
#include "qtview/TrafficMonitor.h"
#include "script/ScriptParser.h"
#include "script/ScriptRunner.h"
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
constexpr int kExitFailed = 1;

// The script's text from its file or standard input; nothing when it cannot be read.
std::optional<std::string> ReadScript(const std::string& path) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) return std::nullopt;
        in = &file;
    }
    std::ostringstream text;
    text << in->rdbuf();
    return text.str();
}

// The script of the command line, parsed; a message and an exit code when it cannot be used.
std::optional<script::ParseResult> LoadScript(const tool::ToolOptions& options, int& exitCode) {
    const std::optional<std::string> text = ReadScript(options.scriptPath);
    if (!text) {
        std::cerr << kProgram << ": cannot read the script " << options.scriptPath << std::endl;
        exitCode = kExitFailed;
        return std::nullopt;
    }
    script::ParseResult parsed = script::ParseScript(*text);
    if (parsed.errorLine != 0) {
        std::cerr << kProgram << ": script line " << parsed.errorLine << ": " << parsed.error
                  << std::endl;
        exitCode = kExitUsage;
        return std::nullopt;
    }
    return parsed;
}

std::vector<std::string> PortMapErrors() {
    const char* portMap = std::getenv(platform::kPortMapVariable);
    return platform::MalformedPortMapEntries(portMap != nullptr ? portMap : "");
}

std::vector<int> ListPortNumbers() {
    std::vector<int> numbers;
    for (const platform::SerialPortEntry& entry : platform::ListSerialPorts()) {
        numbers.push_back(entry.number);
    }
    return numbers;
}

int RunTool(int argc, char** argv, const tool::ToolOptions& options,
            const std::vector<script::Command>* commands) {
    // Times in the record count from the tool's start.
    const std::int64_t startUs = devlink::SteadyMicroseconds();
    devlink::TrafficRecord traffic(options.recordSize,
                                   [startUs] { return devlink::SteadyMicroseconds() - startUs; });
    std::unique_ptr<devlink::TrafficTrace> trace;
    if (!options.tracePath.empty()) {
        trace = std::make_unique<devlink::TrafficTrace>(traffic, options.tracePath);
        if (!trace->IsOpen()) {
            std::cerr << kProgram << ": cannot write the trace " << options.tracePath << std::endl;
            return kExitFailed;
        }
    }
    std::unique_ptr<tool::SimulatedLine> simulated;
    if (options.simulate) {
        try {
            simulated = std::make_unique<tool::SimulatedLine>();
        } catch (const std::system_error& error) {
            std::cerr << kProgram << ": no simulated module: " << error.what() << std::endl;
            return kExitFailed;
        }
        std::cerr << kProgram << ": simulated module on COM" << simulated->ComNumber() << " ("
                  << simulated->Device() << "), measuring instrument at "
                  << simulated->MeterAddress() << ":11000 (mip and vip)" << std::endl;
    }
    if (options.headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qtview::EnsureRuntimeDirectory();
    QApplication application(argc, argv);
    qtview::QtHost host;
    host.SetViewCreated(
        [&traffic, attached = false](kit::Dialog&, qtview::DialogView& view) mutable {
            // The first window is the main window.
            if (attached) return;
            attached = true;
            qtview::AttachTrafficMonitor(view, traffic);
        });
    std::unique_ptr<script::ScriptRunner> runner;
    if (commands != nullptr) {
        host.SetInteractive(false);
        runner = std::make_unique<script::ScriptRunner>(
            host, host.answers(), nullptr, *commands,
            [](const std::string& line) { std::cout << line << std::endl; },
            [&host] { host.EndModalDialogs(); });
        runner->Start(options.headless);
    }
    transport::CSerialPort port(host);
    app::MainWindowServices services;
    services.port = &port;
    services.listPorts = ListPortNumbers;
    services.settingsPath = app::SettingsFilePath(platform::ExecutableDirectory());
    services.traffic = &traffic;
    if (simulated) services.simulatedMeter = simulated->MeterAddress();
    app::CRAZ6100SETApp tool(host, kUserEdition, options.diagnostic);
    tool.Run(options.orderText, std::move(services));
    return runner ? runner->ExitCode() : 0;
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
        case tool::ToolAction::ListPorts:
            std::cout << tool::PortReport(platform::ListSerialPorts(), platform::DescribePort,
                                          PortMapErrors());
            return 0;
        case tool::ToolAction::Run:
            break;
    }
    if (options.scriptPath.empty()) return RunTool(argc, argv, options, nullptr);
    int exitCode = 0;
    const std::optional<script::ParseResult> parsed = LoadScript(options, exitCode);
    if (!parsed) return exitCode;
    return RunTool(argc, argv, options, &parsed->commands);
}
