#pragma once
// Runs a parsed script on the user-interface thread, one line per posted task, so that
// timers, replies and modal dialogs keep running between the lines as they do for a person.
// Commands go to the topmost window: the innermost modal dialog, else the main window.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Answers.h"
#include "kit/Dialog.h"
#include "kit/Host.h"
#include "script/ScriptParser.h"

namespace script {

class ScriptRunner {
  public:
    // `print` gets each output line (UTF-8, no line end); `quitTool` ends the program's windows.
    // `mainWindow` is the window addressed when no dialog runs modally (null when the main
    // window itself runs modally). Host, answers and main window must outlive the runner.
    ScriptRunner(kit::Host& host, kit::Answers& answers, kit::Dialog* mainWindow,
                 std::vector<Command> commands, std::function<void(const std::string&)> print,
                 std::function<void()> quitTool);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Posts the first line. When the last line has run without `quit`, `quitAtEnd` decides
    // whether the tool is ended (headless runs) or left to the person.
    void Start(bool quitAtEnd);
    bool Finished() const { return finished_; }
    // 0 when every line ran and every expectation held, 1 otherwise.
    int ExitCode() const { return exitCode_; }

  private:
    void Step();
    void PostStep(unsigned delayMs = 0);
    bool Execute(const Command& c);
    void Watch(kit::Dialog& window);
    void WatchChanges(kit::Dialog& window);
    bool HasShown(const Command& c) const;
    void WaitUntil(const Command& c);
    void WaitBox(const Command& c);
    void OnBox(const kit::BoxRecord& box);
    bool FindBox(const std::string& text);
    bool GridItem(const Command& c, kit::Dialog& window);
    void WaitItem(const Command& c, std::int64_t deadlineMs);
    static constexpr unsigned kItemPollMs = 20;
    bool CloseTopmost(const Command& c);
    void StopWaiting();
    // The innermost modal dialog, else the main window; null when neither has a window.
    kit::Dialog* Topmost() const;
    const kit::Control* Find(const Command& c);
    void Fail(const Command& c, const std::string& what);
    void Finish(int exitCode);
    void PrintBox(const kit::BoxRecord& box) const;

    kit::Host& host_;
    kit::Answers& answers_;
    kit::Dialog* mainWindow_;
    std::vector<Command> commands_;
    std::function<void(const std::string&)> print_;
    std::function<void()> quitTool_;
    std::size_t next_ = 0;
    bool quitAtEnd_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
    // The wait in progress: watchers left on dialogs hold it weakly and do nothing once it has
    // moved on or the runner is gone, so that no dialog is touched after its window closed.
    std::shared_ptr<std::uint64_t> waitGeneration_ = std::make_shared<std::uint64_t>(0);
    // Every message box's text in the order shown; wait-box searches from boxSearchFrom_ on.
    std::vector<std::string> boxTexts_;
    std::size_t boxSearchFrom_ = 0;
    // Every text each control showed since the last click, set or select, by window
    // and control id (the window only compared, never reached through the key).
    std::map<std::pair<const kit::Dialog*, int>, std::vector<std::string>> shown_;
    // The wait-until in progress and its generation; empty when none.
    std::optional<Command> awaitedText_;
    std::uint64_t awaitedTextGeneration_ = 0;
    // The wait-box in progress, its text and generation; empty when none.
    std::string awaitedBox_;
    std::uint64_t awaitedBoxGeneration_ = 0;
};

}  // namespace script
