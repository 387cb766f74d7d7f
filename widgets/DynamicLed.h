#pragma once
// An LED indicator drawn over a control it takes over: a colour, a shape and an on/off state.
// Views paint it from ShownColour() and Shape().

#include <cstdint>
#include <string_view>

#include "kit/CustomModel.h"

namespace widgets {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace led {
// Colour codes.
constexpr int kRed = 2001;
constexpr int kGreen = 2002;
constexpr int kBlue = 2003;
constexpr int kYellow = 2004;
// Shape codes.
constexpr int kRound = 3001;
constexpr int kSquare = 3002;
// Modes: steady; blinking is accepted but not implemented (no caller selects it).
constexpr int kSteady = 0;
constexpr int kBlink = 2;
// The period every caller passes, in milliseconds.
constexpr int kDefaultPeriodMs = 500;
}  // namespace led

class CDynamicLED : public kit::CustomModel {
  public:
    // The custom-control class name that templates give LEDs.
    static constexpr const char* kClassName = "LED";

    // The on and off colours of a colour code; std::invalid_argument for an unknown code.
    static Rgb OnColour(int colourCode);
    static Rgb OffColour(int colourCode);

    // Takes the control over with a colour code, a shape code (led::), the blink period in
    // milliseconds and a mode, and shows the on colour until a state is set. Unknown colour
    // or shape codes throw std::invalid_argument; the mode is kept but the LED stays steady.
    void Attach(int colourCode, int shapeCode, int periodMs, int mode);
    // 0 shows the off colour, anything else the on colour; repaints at once.
    void SetState(int state);

    bool Attached() const { return attached_; }
    int State() const { return state_; }  // 0 off, 1 on
    int ColourCode() const { return colourCode_; }
    int Shape() const { return shape_; }
    int PeriodMs() const { return periodMs_; }
    int Mode() const { return mode_; }

    // What the LED shows now, for views and scripts.
    bool ShowsOn() const { return state_ != 0; }
    std::string_view ShownName() const { return ShowsOn() ? "on" : "off"; }
    Rgb ShownColour() const;

  private:
    bool attached_ = false;
    int colourCode_ = led::kRed;
    int shape_ = led::kRound;
    int periodMs_ = led::kDefaultPeriodMs;
    int mode_ = led::kSteady;
    int state_ = 1;
};

}  // namespace widgets
