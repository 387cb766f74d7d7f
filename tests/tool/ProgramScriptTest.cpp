// The tool run as a program with a script, headless, against its simulated module.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

TEST(ProgramScript, ExitCodesTellFailedChecksFromScriptsThatDoNotParse) {
    const Outcome failed = RunScript("wait-until 1010 \"RAZ6100\"\nexpect 1010 \"MXLW6100\"\n",
                                     "--headless --simulate");
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "line 2: expected \"MXLW6100\", saw \"RAZ6100\"\n");
    EXPECT_EQ(RunScript("click\n", "--headless").exitCode, 2);
}

}  // namespace
