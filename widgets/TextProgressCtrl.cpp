/*
 * Keeps a position inside a range and turns it into a filled width in pixels or a percentage, both
 * through the same scaling. Each change of range, position or client width updates the remembered
 * filled width, against which SetPos decides whether to repaint.
 */
#include "widgets/TextProgressCtrl.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace widgets {
namespace {

// (position - low) * scale / (high - low), truncated; 0 for an empty range.
int Scaled(int position, int low, int high, int scale) {
    if (high == low) return 0;
    // The 64-bit steps keep wide ranges from overflowing. Reversed ranges work too: 75 in 100 to 0
    // gives -25 * 100 / -100 = 25.
    const std::int64_t done = std::int64_t{position} - low;
    return static_cast<int>(done * scale / (std::int64_t{high} - low));
}

}  // namespace

void CTextProgressCtrl::SetRange(int low, int high) {
    low_ = low;
    high_ = high;
    position_ = std::clamp(position_, std::min(low, high), std::max(low, high));
    drawnWidth_ = FilledWidth();
    Repaint();
}

int CTextProgressCtrl::SetPos(int position) {
    const int previous = position_;
    position_ = std::clamp(position, std::min(low_, high_), std::max(low_, high_));
    const int width = FilledWidth();
    // For 0 to 1000 on 100 pixels, moving from 10 to 19 keeps the width at 1 and repaints nothing.
    if (width != drawnWidth_) {
        drawnWidth_ = width;
        Repaint();
    }
    return previous;
}

void CTextProgressCtrl::SetWindowText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Repaint();
}

std::string CTextProgressCtrl::ShownText() const {
    if (!text_.empty()) return text_;
    return std::to_string(Scaled(position_, low_, high_, 100)) + "%";
}

void CTextProgressCtrl::SetClientWidth(int pixels) {
    clientWidth_ = std::max(pixels, 0);
    drawnWidth_ = FilledWidth();
}

int CTextProgressCtrl::FilledWidth() const {
    return Scaled(position_, low_, high_, clientWidth_);
}

}  // namespace widgets
