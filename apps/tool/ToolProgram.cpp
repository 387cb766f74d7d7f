/*
 * Takes the program from its arguments to its exit code. Arguments are parsed first, and help,
 * version and port list are answered without a view. Otherwise a script, if named, is read and
 * parsed in full before the run begins, so a mistake in it shows before any window or simulated
 * module exists. The run then builds traffic record, trace, simulated line, view, script runner
 * and serial port in that order, hands them to the application and blocks until it ends. Errors go
 * to standard error, which leaves standard output to the requested text and the script's lines.
 */
#include "apps/tool/ToolProgram.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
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
#include "platform/UdpSocket.h"
#include "script/ScriptParser.h"
#include "script/ScriptRunner.h"
#include "transport/SerialPort.h"

namespace tool {
namespace {

// This code means the command line or the script's text is wrong; the next one means that
// something could not be read, written or started.
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

// The script's text from its file or standard input; nothing when it cannot be read.
std::optional<std::string> ReadScript(const std::string& path) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        // Binary mode hands the parser the bytes as stored, with no translation of line ends on
        // Windows.
        file.open(path, std::ios::binary);
        if (!file) return std::nullopt;
        in = &file;
    }
    std::ostringstream text;
    // Reads to the end of the input, so with "-" the tool does not start until standard input is
    // closed. An empty input gives an empty text, not a failure.
    text << in->rdbuf();
    return text.str();
}

// The script of the command line, parsed; a message and an exit code when it cannot be used.
std::optional<script::ParseResult> LoadScript(const Edition& edition, const ToolOptions& options,
                                              int& exitCode) {
    // Each path that returns nothing has set exitCode; on success it is left alone.
    const std::optional<std::string> text = ReadScript(options.scriptPath);
    if (!text) {
        std::cerr << edition.program << ": cannot read the script " << options.scriptPath
                  << std::endl;
        exitCode = kExitFailed;
        return std::nullopt;
    }
    script::ParseResult parsed = script::ParseScript(*text);
    if (parsed.errorLine != 0) {
        std::cerr << edition.program << ": script line " << parsed.errorLine << ": " << parsed.error
                  << std::endl;
        exitCode = kExitUsage;
        return std::nullopt;
    }
    return parsed;
}

// An unset variable counts as an empty map, so a null pointer is never passed on.
std::vector<std::string> PortMapErrors() {
    const char* portMap = std::getenv(platform::kPortMapVariable);
    return platform::MalformedPortMapEntries(portMap != nullptr ? portMap : "");
}

// The system's COM numbers, with the simulated line's (0: none) when the system lacks it.
std::vector<int> ListPortNumbers(int simulatedCom) {
    const std::vector<platform::SerialPortEntry> entries = platform::ListSerialPorts();
    const bool systemHasIt =
        std::any_of(entries.begin(), entries.end(),
                    [simulatedCom](const auto& entry) { return entry.number == simulatedCom; });
    std::vector<int> numbers;
    // Where the port map already lists the simulated port, adding it again would show it twice.
    // With simulated COM9 and system ports 1 and 3 the result is 9, 1, 3.
    if (simulatedCom != 0 && !systemHasIt) numbers.push_back(simulatedCom);
    for (const platform::SerialPortEntry& entry : entries) numbers.push_back(entry.number);
    return numbers;
}

// Returns null after printing the reason; the caller only has to turn that into an exit code.
std::unique_ptr<SimulatedLine> StartSimulatedLine(const Edition& edition) {
    std::unique_ptr<SimulatedLine> simulated;
    // The instrument needs the system's socket service (Winsock) before the window starts it.
    std::string socketError;
    if (!platform::StartSockets(socketError)) {
        std::cerr << edition.program << ": no simulated instrument: " << socketError << std::endl;
        return nullptr;
    }
    try {
        simulated = std::make_unique<SimulatedLine>();
    } catch (const std::system_error& error) {
        std::cerr << edition.program << ": no simulated module: " << error.what() << std::endl;
        return nullptr;
    }
    std::cerr << edition.program << ": simulated module on COM" << simulated->ComNumber() << " ("
              << simulated->Device() << "), measuring instrument at " << simulated->MeterAddress()
              << ":11000 (mip and vip)" << std::endl;
    return simulated;
}

// The order of the locals is part of the design. They are destroyed in reverse, so the record
// outlives the trace and the view that refer to it, and the host and the simulated line outlive
// the port made from them. `commands` is null without a script and otherwise points into the
// caller's parse result, which must last for the whole run.
int RunTool(const Edition& edition, const ToolOptions& options,
            const std::vector<script::Command>* commands, const ToolViewMaker& makeView) {
    // Times in the record count from the tool's start.
    const std::int64_t startUs = devlink::SteadyMicroseconds();
    devlink::TrafficRecord traffic(options.recordSize,
                                   [startUs] { return devlink::SteadyMicroseconds() - startUs; });
    std::unique_ptr<devlink::TrafficTrace> trace;
    // Opened before anything is started, so a path that cannot be written ends the program with
    // nothing to undo.
    if (!options.tracePath.empty()) {
        trace = std::make_unique<devlink::TrafficTrace>(traffic, options.tracePath);
        if (!trace->IsOpen()) {
            std::cerr << edition.program << ": cannot write the trace " << options.tracePath
                      << std::endl;
            return kExitFailed;
        }
    }
    std::unique_ptr<SimulatedLine> simulated;
    if (options.simulate) {
        simulated = StartSimulatedLine(edition);
        if (!simulated) return kExitFailed;
    }
    const std::unique_ptr<ToolView> view = makeView(options.headless);
    kit::Host& host = view->host();
    // Has to come before the application runs: the monitor attaches to the first window the host
    // makes, and a later call would miss the main window.
    view->AttachTrafficMonitor(traffic);
    std::unique_ptr<script::ScriptRunner> runner;
    if (commands != nullptr) {
        // Set before the runner starts, so that no message box waits for a person during a script.
        view->SetInteractive(false);
        runner = std::make_unique<script::ScriptRunner>(
            host, view->answers(), nullptr, *commands,
            [](const std::string& line) { std::cout << line << std::endl; },
            [&view] { view->EndModalDialogs(); });
        runner->Start(options.headless);
    }
    // Both branches give the same interface, so the application does not know whether a module is
    // simulated.
    const std::unique_ptr<devlink::SerialLink> port =
        simulated ? simulated->MakePort(host) : std::make_unique<transport::CSerialPort>(host);
    app::MainWindowServices services;
    // Only a borrowed pointer: the port stays owned by this function and is released after the
    // application object.
    services.port = port.get();
    // The number is captured by value, with 0 for no simulated line. The system's list is read
    // anew at each call, so ports that have come or gone since the start are noticed.
    services.listPorts = [simulatedCom = simulated ? simulated->ComNumber() : 0] {
        return ListPortNumbers(simulatedCom);
    };
    services.settingsPath = app::SettingsFilePath(platform::ExecutableDirectory());
    services.traffic = &traffic;
    if (simulated) services.simulatedMeter = simulated->MeterAddress();
    app::CRAZ6100SETApp tool(host, edition.user, options.diagnostic);
    tool.Run(options.orderText, std::move(services));
    // Read only after Run has returned, when the script has had its chance to set it; a run
    // without a script returns 0.
    return runner ? runner->ExitCode() : 0;
}

}  // namespace

int RunToolProgram(std::span<const std::string_view> arguments, const Edition& edition,
                   const ToolViewMaker& makeView) {
    const ToolOptions options =
        ParseToolOptions(std::vector<std::string_view>(arguments.begin(), arguments.end()));
    // Tested before the action, so "--help" followed by an unknown option reports the error
    // instead of showing the help.
    if (!options.error.empty()) {
        std::cerr << edition.program << ": " << options.error << std::endl;
        return kExitUsage;
    }
    switch (options.action) {
        case ToolAction::Help:
            std::cout << ToolHelpText(edition.program);
            return 0;
        case ToolAction::Version:
            std::cout << edition.program << " 1.1." << app::kBuildNumber << std::endl;
            return 0;
        case ToolAction::ListPorts:
            std::cout << PortReport(platform::ListSerialPorts(), platform::DescribePort,
                                    PortMapErrors());
            return 0;
        case ToolAction::Run:
            break;
    }
    if (options.scriptPath.empty()) return RunTool(edition, options, nullptr, makeView);
    int exitCode = 0;
    // Kept in this scope on purpose: RunTool gets a pointer to the commands inside it.
    const std::optional<script::ParseResult> parsed = LoadScript(edition, options, exitCode);
    if (!parsed) return exitCode;
    return RunTool(edition, options, &parsed->commands, makeView);
}

}  // namespace tool
