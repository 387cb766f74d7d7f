// The tool run as a program with a script, headless, against its simulated module.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/CodePage936.h"
#include "tests/support/TempPath.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs `program` with `options`, the script and, last, the order text `order` (single-quoted
// for the shell, so it reaches the program as one argument, bytes unchanged).
Outcome RunScript(const std::string& script, const std::string& options,
                  const std::string& program = RAZ_TOOL_PROGRAM, const std::string& order = "") {
    const auto path = testsupport::TempPath("script.txt");
    std::ofstream(path) << script;
    std::string command = "timeout 60 " + program + " " + options + " --script " + path.string();
    if (!order.empty()) command += " '" + order + "'";
    command += " 2>/dev/null";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) outcome.output += buffer;
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(path);
    return outcome;
}

TEST(ProgramScript, FindsTheSimulatedModuleAndReportsWhatItSees) {
    const Outcome o = RunScript(
        "wait-until 1010 \"RAZ6100\"\n"
        "click 1093\n"
        "wait-until 1075 \"读模块参数成功！\"\n"
        "print 1010\n"
        "print 1011\n"
        "quit\n",
        "--headless --simulate");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.output, "1010=RAZ6100\n1011=1\n");
}

// Each property page: a value changed and written, the page closed and opened again.
TEST(ProgramScript, PropertyPagesKeepWhatWasWrittenAcrossReopening) {
    std::ifstream file(std::string(RAZ_SOURCE_DIR) + "/scripts/property-pages.script");
    const std::string script((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    const Outcome o = RunScript(script, "--headless --simulate");
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_EQ(o.output,
              "控制参数: PLC程序启动延迟时间 set to 30 s, 以太网带宽 to 100M模式\n"
              "PLC程序启动延迟时间,单位为s=30\n"
              "以太网带宽=100M模式\n"
              "冗余参数: 角色 set to 备份设备\n"
              "角色=备份设备\n"
              "SM区参数: SMD256 set to -42\n"
              "SMD256=-42\n");
}

// A value the module does not send fails the script, naming what the item showed. The wait
// leaves the page time to open and read its block on a loaded machine (300 ms did not).
TEST(ProgramScript, WaitItemFailsWhenTheModuleDoesNotShowTheValue) {
    const Outcome o = RunScript(
        "wait-until 1010 \"RAZ6100\"\n"
        "click 1361\n"
        "wait-item 1360 \"SMD256\" 7 3000\n"
        "quit\n",
        "--headless --simulate");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.output, "line 3: waited 3000 ms for SMD256=7, saw SMD256=0\n");
}

// Without a login session's runtime folder the toolkit has nothing to warn about.
TEST(ProgramScript, AHeadlessRunWithoutARuntimeFolderPrintsNoWarning) {
    const std::string command =
        "printf 'wait-until 1010 RAZ6100\\nquit\\n' | timeout 60 env -u "
        "XDG_RUNTIME_DIR " RAZ_TOOL_PROGRAM " --headless --simulate --script - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("simulated module on COM"), std::string::npos) << output;
    EXPECT_EQ(output.find("XDG_RUNTIME_DIR"), std::string::npos) << output;
}

TEST(ProgramScript, ExitCodesTellFailedChecksFromScriptsThatDoNotParse) {
    const Outcome failed = RunScript("wait-until 1010 \"RAZ6100\"\nexpect 1010 \"MXLW6100\"\n",
                                     "--headless --simulate");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "line 2: expected \"MXLW6100\", saw \"RAZ6100\"\n");
    EXPECT_EQ(RunScript("click\n", "--headless").exitCode, 2);
}

TEST(ProgramScript, TraceWritesTheTrafficAsItHappens) {
    const auto trace = testsupport::TempPath("trace.txt");
    const Outcome o = RunScript(
        "wait-until 1010 \"RAZ6100\"\n"
        "click 1093\n"
        "wait-until 1075 \"读模块参数成功！\"\n"
        "quit\n",
        "--headless --simulate --trace " + trace.string());
    EXPECT_EQ(o.exitCode, 0);
    std::ifstream file(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::filesystem::remove(trace);
    ASSERT_GE(lines.size(), 5u);
    // Identify to address 0 and the parameter read of module 1: [address, function, CRC].
    const auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("COM9 9600   ->  tag 10001  crc ok   00 11 C1 BC  | 0x11 扫描模块, 地址 0"));
    EXPECT_TRUE(has("<-  tag 10001  crc ok   01 11 "));
    EXPECT_TRUE(has("->  tag 10003  crc ok   01 7F 41 C0  | 0x7F 读模块参数, 地址 1"));
    EXPECT_TRUE(has("<-  tag 10003  crc ok   01 7F "));
    EXPECT_EQ(lines[0].substr(lines[0].find("**")),
              "**  tag 0      crc -    (no bytes)  | 打开串口");
}

// The factory edition starts with the order's values in the window, whether the production
// system hands the order over as UTF-8 ("€" between name and value) or as code page 936 bytes
// (0x80 between them); the module is read only later.
TEST(ProgramScript, TheFactoryEditionShowsTheOrderOfItsCommandLine) {
    const std::string order = "~0号串口波特率€500K bps|0路AQ通道类型€电流输出|软地址€23";
    const std::string script =
        "expect 1013 \"500K\"\nexpect 1115 \"电流\"\nexpect 1011 \"23\"\nquit\n";
    for (const std::string& bytes : {order, platform::Utf8ToGbk(order)}) {
        const Outcome o = RunScript(script, "--headless --simulate", RAZ_FACTORY_PROGRAM, bytes);
        EXPECT_EQ(o.exitCode, 0) << o.output;
        EXPECT_EQ(o.output.find("怎么还有不认识的"), std::string::npos) << o.output;
    }
}

}  // namespace
