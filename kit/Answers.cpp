/*
 * Hands out scripted answers first in, first out from separate box and file queues; an empty queue
 * yields nullopt.
 */
#include "kit/Answers.h"

#include "kit/Types.h"

namespace kit {

std::optional<int> Answers::TakeBox() {
    if (boxes_.empty()) return std::nullopt;
    const int answer = boxes_.front();
    boxes_.pop_front();
    return answer;
}

// The outer optional says whether an answer was queued, the inner one is empty for a cancelled
// dialog.
std::optional<std::optional<std::string>> Answers::TakeFile() {
    if (files_.empty()) return std::nullopt;
    std::optional<std::string> path = std::move(files_.front());
    files_.pop_front();
    return path;
}

void Answers::Record(BoxRecord box) {
    log_.push_back(std::move(box));
    // `box` is moved from by now; the reference passed dangles once a listener clears the log.
    if (listener_) listener_(log_.back());
}

int Answers::DefaultButton(unsigned type) {
    switch (type & box::kButtonMask) {
        case box::kYesNo:
        case box::kYesNoCancel:
            return kIdYes;
        default:
            return kIdOk;
    }
}

}  // namespace kit
