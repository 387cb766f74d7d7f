// The tool run as a program with a script, headless, against its simulated module.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(ProgramScript, ExitCodesTellFailedChecksFromScriptsThatDoNotParse) {
    const Outcome failed = RunScript("wait-until 1010 \"RAZ6100\"\nexpect 1010 \"MXLW6100\"\n",
                                     "--headless --simulate");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "line 2: expected \"MXLW6100\", saw \"RAZ6100\"\n");
    EXPECT_EQ(RunScript("click\n", "--headless").exitCode, 2);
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
