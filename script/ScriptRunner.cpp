/*
 * Runs parsed commands one at a time against the topmost window, as steps posted to the host. Step
 * takes the next command and Execute carries it out. Execute returns true to have Step post the
 * next step, and false when that step is already posted, when a wait will post it, or when the
 * script has ended; mixing these up would run two chains of steps or none. Waits end through a
 * control watcher, the box listener or a timer, and the shared counter waitGeneration_ turns the
 * late ones into no-ops. A failure prints its line and ends the script with exit code 1.
 */
#include "script/ScriptRunner.h"

#include <algorithm>

#include "script/ControlText.h"
#include "widgets/PropertyGrid.h"

namespace script {
namespace {

std::string ButtonsText(unsigned type) {
    // The mask removes the other bits of type, which would otherwise keep the cases from matching.
    switch (type & kit::box::kButtonMask) {
        case kit::box::kOkCancel:
            return "OK/Cancel";
        case kit::box::kYesNo:
            return "Yes/No";
        case kit::box::kYesNoCancel:
            return "Yes/No/Cancel";
        default:
            return "OK";
    }
}

std::string AnswerText(int answer) {
    switch (answer) {
        case kit::kIdOk:
            return "OK";
        case kit::kIdCancel:
            return "Cancel";
        case kit::kIdYes:
            return "Yes";
        case kit::kIdNo:
            return "No";
        default:
            return std::to_string(answer);
    }
}

}  // namespace

ScriptRunner::ScriptRunner(kit::Host& host, kit::Answers& answers, kit::Dialog* mainWindow,
                           std::vector<Command> commands,
                           std::function<void(const std::string&)> print,
                           std::function<void()> quitTool)
    : host_(host),
      answers_(answers),
      mainWindow_(mainWindow),
      commands_(std::move(commands)),
      print_(std::move(print)),
      quitTool_(std::move(quitTool)) {
    answers_.SetBoxListener([this](const kit::BoxRecord& box) { OnBox(box); });
}

ScriptRunner::~ScriptRunner() {
    StopWaiting();
    // The listener holds a bare this, and answers_ refers to an object the runner does not own, so
    // it has to be taken off here.
    answers_.SetBoxListener(nullptr);
}

void ScriptRunner::Start(bool quitAtEnd) {
    quitAtEnd_ = quitAtEnd;
    PostStep();
}

void ScriptRunner::PostStep(unsigned delayMs) {
    host_.Post(
        nullptr, [this] { Step(); }, delayMs);
}

void ScriptRunner::PrintBox(const kit::BoxRecord& box) const {
    print_("box: " + box.text + " (" + box.caption + "; " + ButtonsText(box.type) + ") -> " +
           AnswerText(box.answer));
}

kit::Dialog* ScriptRunner::Topmost() const {
    // A modal dialog goes before the main window, so commands address the dialog as long as it is
    // open. Null means that neither has a window.
    kit::Dialog* modal = host_.ModalDialog();
    if (modal != nullptr && modal->HasWindow()) return modal;
    return mainWindow_ != nullptr && mainWindow_->HasWindow() ? mainWindow_ : nullptr;
}

void ScriptRunner::Step() {
    // A step may still be queued when the script ends, for example the one posted before a click
    // that was refused.
    if (finished_) return;
    if (next_ >= commands_.size()) {
        if (quitAtEnd_) {
            Finish(0);
        } else {
            // Finish is not called here, so the tool stays open and quitTool_ is not run.
            finished_ = true;
        }
        return;
    }
    // next_ moves on before the command runs, since a modal dialog's loop may call Step again
    // while Execute has not yet returned.
    const Command& c = commands_[next_++];
    // The next line is posted before this one runs: a click that opens a modal dialog returns
    // only when the dialog closes, and the script must go on inside that dialog's loop.
    if (Execute(c)) PostStep();
}

// Returns null only after it has failed the script, so callers just leave.
const kit::Control* ScriptRunner::Find(const Command& c) {
    kit::Dialog* window = Topmost();
    if (window == nullptr) {
        Fail(c, "no window is open");
        return nullptr;
    }
    if (!window->HasControl(c.id)) {
        Fail(c, "no control " + std::to_string(c.id) + " in \"" + window->Title() + "\"");
        return nullptr;
    }
    return &window->control(c.id);
}

// Runs one line; true when the next line follows at once.
bool ScriptRunner::Execute(const Command& c) {
    switch (c.op) {
        case Op::Answer:
            answers_.PushBox(c.number);
            return true;
        case Op::FileAnswer:
            answers_.PushFile(c.text);
            return true;
        case Op::FileCancel:
            answers_.PushFile(std::nullopt);
            return true;
        case Op::Wait:
            PostStep(static_cast<unsigned>(c.number));
            return false;
        case Op::WaitUntil:
            WaitUntil(c);
            return false;
        case Op::WaitBox:
            WaitBox(c);
            return false;
        case Op::Say:
            print_(c.text);
            return true;
        case Op::Quit:
            Finish(exitCode_);
            return false;
        case Op::Close:
            return CloseTopmost(c);
        default:
            break;
    }
    const kit::Control* control = Find(c);
    if (control == nullptr) return false;
    kit::Dialog& window = *Topmost();
    const std::string seen = ControlText(*control);
    switch (c.op) {
        case Op::Print:
            // For a control 5 showing Ready, print 5 gives 5=Ready, and with the label "State" it
            // gives State: Ready.
            print_(c.text.empty() ? std::to_string(c.id) + "=" + seen : c.text + ": " + seen);
            return true;
        case Op::Expect:
            // The whole text must match here, whereas wait-until is content with a part of it.
            if (seen == c.text) return true;
            Fail(c, "expected \"" + c.text + "\", saw \"" + seen + "\"");
            return false;
        case Op::PrintItem:
        case Op::SetItem:
            return GridItem(c, window);
        case Op::WaitItem:
            // The deadline is fixed once and handed from poll to poll: at tick 1000 with a limit
            // of 5000 it stays 6000.
            WaitItem(c, host_.TickMilliseconds() + static_cast<std::int64_t>(c.number));
            return false;
        default:
            break;
    }
    int index = c.number;
    if (c.op == Op::SelectText) {
        const auto it = std::find(control->items.begin(), control->items.end(), c.text);
        if (it == control->items.end()) {
            Fail(c, "no item \"" + c.text + "\"");
            return false;
        }
        index = static_cast<int>(it - control->items.begin());
    }
    // The order matters: Watch clears the old texts before the action can produce new ones, and
    // the step is queued before a click can enter a modal dialog's loop. As the step is already
    // posted, the result below is false; true would post a second one.
    Watch(window);
    PostStep();
    const bool done = c.op == Op::Click ? window.UserClick(c.id)
                      : c.op == Op::Set ? window.UserEdit(c.id, c.text)
                                        : window.UserSelect(c.id, index);
    if (!done) Fail(c, "control " + std::to_string(c.id) + " is hidden, disabled or refuses it");
    return false;
}

// Enter or Esc in the topmost window; it names no control.
bool ScriptRunner::CloseTopmost(const Command& c) {
    kit::Dialog* window = Topmost();
    if (window == nullptr) {
        Fail(c, "no window is open");
        return false;
    }
    WatchChanges(*window);  // the texts shown since the last action stay
    // Posted ahead of the action as for a click, in case the action opens a modal dialog of its
    // own.
    PostStep();
    c.number == kit::kIdOk ? window->UserOk() : window->UserCancel();
    return false;
}

// The item named in property grid c.id: printed, or given a value through its editor.
bool ScriptRunner::GridItem(const Command& c, kit::Dialog& window) {
    auto* grid = window.CustomAs<widgets::Property::CPropertyGrid>(c.id);
    if (grid == nullptr) {
        Fail(c, "control " + std::to_string(c.id) + " is not a property grid");
        return false;
    }
    const int item = grid->FindItemByName(c.item);
    if (item < 0) {
        Fail(c, "no item \"" + c.item + "\" in grid " + std::to_string(c.id));
        return false;
    }
    if (c.op == Op::PrintItem) {
        print_(c.item + "=" + grid->ValueText(item));
        return true;
    }
    if (grid->UserSetItem(item, c.text)) return true;
    Fail(c, "item \"" + c.item + "\" is read-only or refuses \"" + c.text + "\"");
    return false;
}

// From a click, set or select on, every text a control of the window shows is kept until the
// next one, so that a wait sees a status text that came and went before the wait began. A
// close keeps them: what the closed dialog's last action caused is often shown in the window
// under it.
void ScriptRunner::Watch(kit::Dialog& window) {
    shown_.clear();
    WatchChanges(window);
}

void ScriptRunner::WatchChanges(kit::Dialog& window) {
    // The window may keep this watcher after the runner is gone; the weak pointer has then
    // expired, and the callback returns before it touches this.
    const std::weak_ptr<std::uint64_t> alive = waitGeneration_;
    window.SetWatcher([this, alive, shownIn = &window](const kit::Control& control) {
        if (alive.expired()) return;
        std::vector<std::string>& texts = shown_[{shownIn, control.id}];
        texts.push_back(ControlText(control));
        // The text is recorded above even when nothing waits for it, so that a later wait can find
        // it in shown_.
        if (!awaitedText_ || *waitGeneration_ != awaitedTextGeneration_) return;
        if (!HasShown(*awaitedText_)) return;
        awaitedText_.reset();
        StopWaiting();
        PostStep();
    });
}

// The control shows c.text, or has shown it since the last action.
bool ScriptRunner::HasShown(const Command& c) const {
    const kit::Dialog* window = Topmost();
    if (window == nullptr || !window->HasControl(c.id)) return false;
    const auto holds = [&c](const std::string& text) {
        // A part is enough: "Done" is found in "Done in 3 s", and an empty text matches whatever
        // the control shows.
        return text.find(c.text) != std::string::npos;
    };
    if (holds(ControlText(window->control(c.id)))) return true;
    const auto texts = shown_.find({window, c.id});
    return texts != shown_.end() && std::any_of(texts->second.begin(), texts->second.end(), holds);
}

void ScriptRunner::WaitUntil(const Command& c) {
    if (HasShown(c)) {
        PostStep();
        return;
    }
    awaitedText_ = c;
    const std::uint64_t generation = awaitedTextGeneration_ = ++*waitGeneration_;
    // The topmost window may be a dialog opened since the last action, which has no watcher from
    // this runner yet.
    if (kit::Dialog* window = Topmost()) WatchChanges(*window);
    const std::weak_ptr<std::uint64_t> current = waitGeneration_;
    host_.Post(
        nullptr,
        [this, c, current, generation] {
            const auto live = current.lock();
            if (!live || *live != generation) return;
            awaitedText_.reset();
            StopWaiting();
            const kit::Control* control = Find(c);
            if (control == nullptr) return;
            Fail(c, "waited " + std::to_string(c.number) + " ms for \"" + c.text + "\", saw \"" +
                        ControlText(*control) + "\"");
        },
        static_cast<unsigned>(c.number));
}

// The grid tells nobody about its values: looked at every 20 ms until `deadlineMs`.
void ScriptRunner::WaitItem(const Command& c, std::int64_t deadlineMs) {
    // Looked up anew at each poll, as the topmost window may have changed. A missing window, grid
    // or item counts here as not there yet and fails only at the deadline.
    kit::Dialog* window = Topmost();
    auto* grid =
        window != nullptr ? window->CustomAs<widgets::Property::CPropertyGrid>(c.id) : nullptr;
    const int item = grid != nullptr ? grid->FindItemByName(c.item) : -1;
    const std::string shown = item >= 0 ? grid->ValueText(item) : std::string();
    if (item >= 0 && shown == c.text) {
        PostStep();
        return;
    }
    // Tested after the value, so even a limit of 0 gets one look.
    if (host_.TickMilliseconds() >= deadlineMs) {
        Fail(c, "waited " + std::to_string(c.number) + " ms for " + c.item + "=" + c.text +
                    ", saw " + (item >= 0 ? c.item + "=" + shown : "no such item"));
        return;
    }
    const std::uint64_t generation = ++*waitGeneration_;
    const std::weak_ptr<std::uint64_t> current = waitGeneration_;
    host_.Post(
        nullptr,
        [this, c, deadlineMs, current, generation] {
            const auto live = current.lock();
            if (live && *live == generation) WaitItem(c, deadlineMs);
        },
        kItemPollMs);
}

void ScriptRunner::OnBox(const kit::BoxRecord& box) {
    PrintBox(box);
    // Kept even when nothing waits, so that a later wait-box can still find it.
    boxTexts_.push_back(box.text);
    if (awaitedBox_.empty() || *waitGeneration_ != awaitedBoxGeneration_) return;
    if (!FindBox(awaitedBox_)) return;
    awaitedBox_.clear();
    StopWaiting();
    PostStep();
}

// A box holding `text` shown since the one the last search found; the search then goes on
// after it.
bool ScriptRunner::FindBox(const std::string& text) {
    // With boxes A, B and C shown, a search for B sets boxSearchFrom_ to 2: the next search starts
    // at C, and neither A nor B is found again. A search that finds nothing leaves the position as
    // it was.
    for (std::size_t i = boxSearchFrom_; i < boxTexts_.size(); ++i) {
        if (boxTexts_[i].find(text) == std::string::npos) continue;
        boxSearchFrom_ = i + 1;
        return true;
    }
    return false;
}

void ScriptRunner::WaitBox(const Command& c) {
    if (FindBox(c.text)) {
        PostStep();
        return;
    }
    awaitedBox_ = c.text;
    awaitedBoxGeneration_ = ++*waitGeneration_;
    const std::weak_ptr<std::uint64_t> current = waitGeneration_;
    const std::uint64_t generation = awaitedBoxGeneration_;
    host_.Post(
        nullptr,
        [this, c, current, generation] {
            const auto live = current.lock();
            if (!live || *live != generation) return;
            awaitedBox_.clear();
            StopWaiting();
            Fail(c, "waited " + std::to_string(c.number) + " ms for a box \"" + c.text + "\"");
        },
        static_cast<unsigned>(c.number));
}

void ScriptRunner::StopWaiting() {
    // Timers already posted are not taken back; they compare the number they were given with the
    // counter. A wait begun at 7 that is met moves the counter to 8, and its timer, still holding
    // 7, does nothing.
    ++*waitGeneration_;
}

void ScriptRunner::Fail(const Command& c, const std::string& what) {
    print_("line " + std::to_string(c.line) + ": " + what);
    Finish(1);
}

void ScriptRunner::Finish(int exitCode) {
    // The first ending wins: a later failure neither changes the exit code nor calls quitTool_
    // again. finished_ is set before quitTool_ runs, so whatever that call sets off finds the
    // script already over.
    if (finished_) return;
    StopWaiting();
    finished_ = true;
    exitCode_ = exitCode;
    quitTool_();
}

}  // namespace script
