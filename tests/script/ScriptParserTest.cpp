/*
 * Checks how script text becomes commands. One table pairs single-line scripts with the expected
 * fields; another places each bad line among good ones, to show that the error carries its line
 * number and that no commands are returned. The remaining tests cover the grid item commands and
 * line counting across comments, blank lines and CRLF endings.
 */
#include <gtest/gtest.h>

#include "kit/Types.h"
#include "script/ScriptParser.h"

namespace {

using script::Op;

TEST(ScriptParser, ReadsEveryCommand) {
    const struct {
        const char* line;
        Op op;
        int id;
        // Unquoted text loses its outer spaces and keeps the inner ones: `  set 1011 12 34 ` gives
        // "12 34". Inside quotes, a backslash escapes a quote.
        const char* text;
        // The meaning depends on the command: an index for select, milliseconds for the waits, a
        // button id for answer and close. `select 1013 3` picks index 3, while the quoted "9600"
        // is matched as text and leaves 0 here. Waits for a text fall back to kDefaultWaitUntilMs
        // when no limit follows.
        int number;
    } cases[] = {
        {"click 1093", Op::Click, 1093, "", 0},
        {"  set 1011 12 34 ", Op::Set, 1011, "12 34", 0},
        {"set 1011 \"a \\\"b\\\"\"", Op::Set, 1011, "a \"b\"", 0},
        {"set 1011", Op::Set, 1011, "", 0},
        {"select 1013 3", Op::SelectIndex, 1013, "3", 3},
        {"select 1013 \"9600\"", Op::SelectText, 1013, "9600", 0},
        {"select 1079 ModBus RTU", Op::SelectText, 1079, "ModBus RTU", 0},
        {"wait 300", Op::Wait, 0, "", 300},
        {"wait-until 1075 \"读模块参数成功！\"", Op::WaitUntil, 1075, "读模块参数成功！",
         script::kDefaultWaitUntilMs},
        {"wait-until 1010 RAZ6100 800", Op::WaitUntil, 1010, "RAZ6100", 800},
        {"expect 1011 \"1\"", Op::Expect, 1011, "1", script::kDefaultWaitUntilMs},
        {"wait-box \"上传参数成功!\" 9000", Op::WaitBox, 0, "上传参数成功!", 9000},
        {"wait-box 升级完毕", Op::WaitBox, 0, "升级完毕", script::kDefaultWaitUntilMs},
        {"print 1000", Op::Print, 1000, "", 0},
        {"print 1011 \"软地址\"", Op::Print, 1011, "软地址", 0},
        {"say Reading the parameters...", Op::Say, 0, "Reading the parameters...", 0},
        {"answer yes", Op::Answer, 0, "", kit::kIdYes},
        {"answer cancel", Op::Answer, 0, "", kit::kIdCancel},
        {"file /tmp/a b.BIN", Op::FileAnswer, 0, "/tmp/a b.BIN", 0},
        {"file cancel", Op::FileCancel, 0, "cancel", 0},
        {"close ok", Op::Close, 0, "", kit::kIdOk},
        {"quit", Op::Quit, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const script::ParseResult result = script::ParseScript(c.line);
        // Line numbers start at 1, so 0 means success. The two ASSERTs stop the test before
        // commands[0] could be read from an empty list.
        ASSERT_EQ(result.errorLine, 0) << result.error;
        ASSERT_EQ(result.commands.size(), 1U);
        const script::Command& command = result.commands[0];
        EXPECT_EQ(command.op, c.op);
        EXPECT_EQ(command.id, c.id);
        EXPECT_EQ(command.text, c.text);
        EXPECT_EQ(command.number, c.number);
        EXPECT_EQ(command.line, 1);
    }
}

TEST(ScriptParser, ReadsTheGridItemCommands) {
    // Item names are quoted, but the value may be bare. In the last line -42 is the value and
    // stays text, and 800 is the time limit; without a third argument the default limit applies.
    const script::ParseResult result = script::ParseScript(
        "print-item 1360 \"SMD256\"\nset-item 1360 \"以太网带宽\" \"100M模式\"\n"
        "set-item 1360 \"SMD258\" -42\n"
        "wait-item 1360 \"以太网带宽\" \"100M模式\"\nwait-item 1360 \"SMD258\" -42 800\n");
    ASSERT_EQ(result.errorLine, 0) << result.error;
    ASSERT_EQ(result.commands.size(), 5U);
    EXPECT_EQ(result.commands[0].op, Op::PrintItem);
    EXPECT_EQ(result.commands[0].id, 1360);
    EXPECT_EQ(result.commands[0].item, "SMD256");
    EXPECT_EQ(result.commands[1].op, Op::SetItem);
    EXPECT_EQ(result.commands[1].item, "以太网带宽");
    EXPECT_EQ(result.commands[1].text, "100M模式");
    EXPECT_EQ(result.commands[2].text, "-42");
    EXPECT_EQ(result.commands[3].op, Op::WaitItem);
    EXPECT_EQ(result.commands[3].item, "以太网带宽");
    EXPECT_EQ(result.commands[3].text, "100M模式");
    EXPECT_EQ(result.commands[3].number, script::kDefaultWaitUntilMs);
    EXPECT_EQ(result.commands[4].text, "-42");
    EXPECT_EQ(result.commands[4].number, 800);
}

TEST(ScriptParser, RefusesBadLinesWithTheirNumber) {
    // Covers unknown commands, missing or surplus arguments, ids and times that are not valid
    // numbers, unclosed quotes, and names or labels that lack their quotes.
    const char* const bad[] = {
        "clik 1093",
        "click",
        "click abc",
        "click 1093 now",
        "set x y",
        "select 1013",
        "wait",
        "wait -5",
        "wait-until 1075",
        "wait-until 1075 \"x\" soon",
        "wait-box",
        "wait-box \"x\" soon",
        "expect 1011 \"open",
        "answer maybe",
        "close yes",
        "file",
        "quit now",
        "print 1011 label",
        "say \"open",
        "print-item 1360 SMD256",
        "print-item \"SMD256\"",
        "print-item 1360 \"SMD256\" 4",
        "set-item 1360 \"SMD256\"",
        "set-item 1360 \"SMD256 4",
        "wait-item 1360 \"SMD256\"",
        "wait-item 1360 SMD256 4",
        "wait-item 1360 \"SMD256\" 4 soon",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const std::string text = std::string("# first\n\nprint 1000\n") + line + "\nquit\n";
        const script::ParseResult result = script::ParseScript(text);
        EXPECT_EQ(result.errorLine, 4);
        EXPECT_FALSE(result.error.empty());
        // Parsing is all or nothing: even the valid print command before the bad line is not
        // returned.
        EXPECT_TRUE(result.commands.empty());
    }
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const script::ParseResult result =
        script::ParseScript("# a comment\r\n\r\n   # indented\r\nclick 1093\r\n\r\nquit");
    // Four of the six lines yield nothing, yet the commands keep their places in the text, 4 and
    // 6. The last one needs no line ending.
    ASSERT_EQ(result.commands.size(), 2U);
    EXPECT_EQ(result.commands[0].line, 4);
    EXPECT_EQ(result.commands[1].line, 6);
    EXPECT_TRUE(script::ParseScript("").commands.empty());
}

}  // namespace
