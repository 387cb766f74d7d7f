// The tool run as a program with a script, headless, against its simulated module.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempPath.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome RunScript(const std::string& script, const std::string& options) {
    const auto path = testsupport::TempPath("script.txt");
    std::ofstream(path) << script;
    const std::string command = std::string("timeout 60 ") + RAZ_TOOL_PROGRAM + " " + options +
                                " --script " + path.string() + " 2>/dev/null";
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
              "控制参数: PLC程序启动延迟时间 set to 30 s\n"
              "PLC程序启动延迟时间,单位为s=0\n"
              "PLC程序启动延迟时间,单位为s=30\n"
              "以太网带宽=100M模式\n"
              "冗余参数: 角色 set to 备份设备\n"
              "角色=未定义\n"
              "角色=备份设备\n"
              "SM区参数: SMD256 set to -42\n"
              "SMD256=0\n"
              "SMD256=-42\n");
}

TEST(ProgramScript, ExitCodesTellFailedChecksFromScriptsThatDoNotParse) {
    const Outcome failed = RunScript("wait-until 1010 \"RAZ6100\"\nexpect 1010 \"MXLW6100\"\n",
                                     "--headless --simulate");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "line 2: expected \"MXLW6100\", saw \"RAZ6100\"\n");
    EXPECT_EQ(RunScript("click\n", "--headless").exitCode, 2);
}

}  // namespace
