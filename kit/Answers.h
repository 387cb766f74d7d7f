#pragma once
// Scripted answers for message boxes and file dialogs, and the log of every box shown.
// Both hosts consult them, so that automated runs never block on a box.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct BoxRecord {
    std::string text;
    std::string caption;
    unsigned type = 0;
    int answer = 0;
};

class Answers {
  public:
    // The next message box returns `answer` (kit::kIdOk, kIdYes, ...).
    void PushBox(int answer) { boxes_.push_back(answer); }
    // The next file dialog returns `path`, or is cancelled when empty.
    void PushFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }

    std::optional<int> TakeBox();
    std::optional<std::optional<std::string>> TakeFile();

    // Records a box that was answered; tells the listener, if any.
    void Record(BoxRecord box);
    const std::vector<BoxRecord>& Boxes() const { return log_; }
    void ClearLog() { log_.clear(); }
    void SetBoxListener(std::function<void(const BoxRecord&)> listener) {
        listener_ = std::move(listener);
    }

    // The button a box of `type` gives when nobody answers it: OK or Yes.
    static int DefaultButton(unsigned type);

  private:
    std::deque<int> boxes_;
    std::deque<std::optional<std::string>> files_;
    std::vector<BoxRecord> log_;
    std::function<void(const BoxRecord&)> listener_;
};

}  // namespace kit
