#pragma once
// The script language that drives the tool: one command a line, controls by id.
//
//   click ID | set ID TEXT | select ID N | select ID "TEXT" | wait MS
//   wait-until ID "TEXT" [MS] (until control ID shows TEXT, or has shown it since the last
//     click, set or select) | expect ID "TEXT" | print ID
//   wait-box "TEXT" [MS] (until a message box holding TEXT has been shown: the first one
//     after the box the previous wait-box found)
//   answer ok|yes|no|cancel | file PATH | file cancel | close ok|cancel | quit
//   print ID "LABEL" (prints LABEL: TEXT) | say TEXT (prints TEXT)
//   print-item ID "NAME" (prints NAME=VALUE of the item NAME in property grid ID)
//   set-item ID "NAME" VALUE (enters VALUE in that item as a person does)
//   wait-item ID "NAME" VALUE [MS] (until that item shows VALUE; fails after MS, default 5000)
//
// Blank lines and lines starting with '#' are skipped. TEXT may be quoted ("..." with \" and
// \\ escapes); an unquoted TEXT is the rest of the line.

#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class Op {
    Click,
    Set,
    SelectIndex,
    SelectText,
    Wait,
    WaitUntil,
    WaitBox,
    Expect,
    Print,
    Answer,
    FileAnswer,
    FileCancel,
    Close,
    Say,
    PrintItem,
    SetItem,
    WaitItem,
    Quit
};

struct Command {
    Op op = Op::Quit;
    int line = 0;      // 1-based line of the script
    int id = 0;        // control id
    std::string text;  // for the item commands: the value entered
    std::string item;  // a property grid item's name
    int number = 0;    // index, milliseconds, or the answer / dialog result (kit::kId...)
};

struct ParseResult {
    std::vector<Command> commands;
    int errorLine = 0;  // 0: no error
    std::string error;
};

// Default time limit of wait-until, in milliseconds.
constexpr int kDefaultWaitUntilMs = 5000;

ParseResult ParseScript(std::string_view text);

}  // namespace script
