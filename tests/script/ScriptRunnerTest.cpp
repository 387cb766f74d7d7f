// Scripts driving the main window against the simulated module under the virtual host.

#include <string>
#include <vector>

#include "script/ScriptParser.h"
#include "script/ScriptRunner.h"
#include "tests/support/MainWindowFixture.h"

namespace {

class ScriptRunnerTest : public apptest::MainWindowFixture {
  protected:
    // Runs `text` for up to `ms` of virtual time; returns the runner's exit code.
    int Run(const std::string& text, int ms = 10000) {
        const script::ParseResult parsed = script::ParseScript(text);
        EXPECT_EQ(parsed.errorLine, 0) << parsed.error;
        // Opens the window anew for each run, so a test that calls Run twice resets `window` in
        // between.
        Start();
        // The runner reports through two callbacks: one collects each output line, the other
        // closes the window when the script is over.
        script::ScriptRunner runner(
            host, host.answers(), window.get(), parsed.commands,
            [this](const std::string& line) { output.push_back(line); },
            [this] { window->EndDialog(kit::kIdCancel); });
        runner.Start(true);
        // Virtual time moves in steps of 10 ms, so the default limit allows 1000 steps. The loop
        // stops as soon as the runner has finished.
        for (int t = 0; t < ms && !runner.Finished(); t += 10) host.Advance(10);
        EXPECT_TRUE(runner.Finished());
        return runner.ExitCode();
    }

    std::vector<std::string> output;
};

TEST_F(ScriptRunnerTest, WaitsForTheModuleAndPrintsWhatThePersonWouldSee) {
    const int code =
        Run("# find the module\n"
            "wait-until 1010 \"RAZ6100\" 2000\n"
            "expect 1075 \"扫描返回成功！\"\n"
            "print 1086\n"
            "print 1094\n"
            "print 1009\n"
            "print 1010\n"
            "say found it\n"
            "print 1010 \"模块\"\n"
            "quit\n");
    EXPECT_EQ(code, 0);
    // The wait and expect commands print nothing when they succeed. A plain print gives
    // "id=value", a labelled one puts the label in place of the id, and say prints its text alone.
    EXPECT_EQ(output, (std::vector<std::string>{"1086=1", "1094=off 2002", "1009=9600",
                                                "1010=RAZ6100", "found it", "模块: RAZ6100"}));
    EXPECT_FALSE(window->HasWindow());
}

TEST_F(ScriptRunnerTest, PrintsEveryBoxAndGivesItTheScriptedAnswer) {
    // Set before Run, because the window is started there.
    ports = {9, 4};
    const int code =
        Run("answer ok\n"
            "select 1358 \"COM4\"\n"
            "wait 200\n"
            "quit\n");
    EXPECT_EQ(code, 0);
    // A box line holds the text, then the caption and buttons, then the answer given. The script
    // queues that answer before the select that raises the box.
    EXPECT_EQ(output, std::vector<std::string>{"box: 打开串口失败！ (RAZ6100SET; OK) -> OK"});
}

// Each wait-box finds a box shown after the one the previous wait-box found, also one that
// comes while it waits.
TEST_F(ScriptRunnerTest, WaitBoxWaitsForTheNextBoxHoldingTheText) {
    // Only the Yes/No question has a scripted answer; the box that follows is answered OK by
    // default.
    const std::string script =
        "wait-until 1010 \"RAZ6100\" 2000\n"
        "answer yes\n"
        "click 1327\n"
        "wait-box \"恢复默认参数成功\" 3000\n"
        "say restored\n";
    EXPECT_EQ(Run(script + "quit\n"), 0);
    EXPECT_EQ(output, (std::vector<std::string>{
                          "box: 是否确认要恢复默认参数？ (提示; Yes/No) -> Yes",
                          "box: 恢复默认参数成功 (RAZ6100SET; OK) -> OK", "restored"}));
    output.clear();
    window.reset();
    EXPECT_EQ(Run(script + "wait-box \"恢复默认参数成功\" 1000\nquit\n"), 1);
    EXPECT_EQ(output.back(), "line 6: waited 1000 ms for a box \"恢复默认参数成功\"");
}

// A status text that the I/O poll has overwritten before the wait began still ends the wait:
// it was shown after the click. One shown before the click does not.
TEST_F(ScriptRunnerTest, WaitUntilSeesATextShownSinceTheLastActionThoughItWasOverwritten) {
    const std::string found = "wait-until 1010 \"RAZ6100\" 2000\n";
    EXPECT_EQ(Run(found + "click 1093\n"
                          "wait 2000\n"
                          "wait-until 1075 \"读模块参数成功！\" 100\n"
                          "quit\n"),
              0)
        << output.back();
    output.clear();
    window.reset();
    EXPECT_EQ(Run(found + "click 1093\n"
                          "wait 2000\n"
                          "click 1148\n"
                          "wait 2000\n"
                          "wait-until 1075 \"读模块参数成功！\" 100\n"
                          "quit\n"),
              1);
    // Searches for a part of the message, as more may follow the awaited text.
    EXPECT_NE(output.back().find("line 6: waited 100 ms for \"读模块参数成功！\""),
              std::string::npos)
        << output.back();
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndWhatWasSeen) {
    // Each message is only the start of the expected line, so a case can leave out what varies,
    // such as the value seen.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait-until 1010 \"RAZ6100\" 2000\nexpect 1000 \"x\"\nquit",
         "line 2: expected \"x\", saw \""},
        {"wait-until 1010 \"MXLW6100\" 1000\nquit", "line 1: waited 1000 ms for \"MXLW6100\""},
        {"click 1390\nquit", "line 1: control 1390 is hidden, disabled or refuses it"},
        {"print 4242", "line 1: no control 4242"},
        {"select 1358 \"COM77\"", "line 1: no item \"COM77\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        output.clear();
        window.reset();
        EXPECT_EQ(Run(c.script), 1);
        ASSERT_FALSE(output.empty());
        // Searching backwards from position 0 can match only at the very start of the line.
        EXPECT_EQ(output.back().rfind(c.message, 0), 0U) << output.back();
        // A failure closes the window by itself: the commands after it are not needed, and two of
        // the scripts have no quit at all.
        EXPECT_FALSE(window->HasWindow());
    }
}

// Run passes true to the runner's Start, which asks it to close the window once the last command
// is done.
TEST_F(ScriptRunnerTest, AScriptWithoutQuitEndsTheToolOnlyWhenAskedTo) {
    EXPECT_EQ(Run("print 1086"), 0);
    EXPECT_FALSE(window->HasWindow());
}

}  // namespace
