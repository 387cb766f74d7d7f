/*
 * Turns an LED's colour code and state into the colour to paint, using one table for every lookup.
 * Attach stores a colour code only after the table has accepted it, so ShownColour does not meet
 * an unknown one.
 */
#include "widgets/DynamicLed.h"

#include <stdexcept>
#include <string>

namespace widgets {
namespace {

struct LedColours {
    int code;
    Rgb on;
    Rgb off;
};

constexpr LedColours kColours[] = {
    {led::kRed, {250, 0, 0}, {125, 0, 0}},
    {led::kGreen, {0, 250, 0}, {0, 125, 0}},
    {led::kBlue, {0, 0, 250}, {0, 0, 150}},
    {led::kYellow, {250, 250, 0}, {150, 150, 0}},
};

const LedColours& ColoursOf(int code) {
    for (const LedColours& c : kColours) {
        if (c.code == code) return c;
    }
    throw std::invalid_argument("unknown LED colour code " + std::to_string(code));
}

}  // namespace

Rgb CDynamicLED::OnColour(int colourCode) {
    return ColoursOf(colourCode).on;
}

Rgb CDynamicLED::OffColour(int colourCode) {
    return ColoursOf(colourCode).off;
}

void CDynamicLED::Attach(int colourCode, int shapeCode, int periodMs, int mode) {
    // Called only for its exception. Both codes are checked before the first assignment, so a
    // rejected call leaves the LED as it was.
    ColoursOf(colourCode);
    if (shapeCode != led::kRound && shapeCode != led::kSquare) {
        throw std::invalid_argument("unknown LED shape code " + std::to_string(shapeCode));
    }
    colourCode_ = colourCode;
    shape_ = shapeCode;
    periodMs_ = periodMs;
    mode_ = mode;
    state_ = 1;
    attached_ = true;
    Repaint();
}

// The I/O poll sets every LED several times a second; only a change of colour is painted.
void CDynamicLED::SetState(int state) {
    // Reduced to 0 or 1 before comparing: 5 followed by 1 is no change and paints nothing.
    const int next = state != 0 ? 1 : 0;
    if (next == state_) return;
    state_ = next;
    Repaint();
}

Rgb CDynamicLED::ShownColour() const {
    return ShowsOn() ? OnColour(colourCode_) : OffColour(colourCode_);
}

}  // namespace widgets
