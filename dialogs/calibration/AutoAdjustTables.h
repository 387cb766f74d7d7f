#pragma once
// What the AQ calibration dialog's buttons do, as tables: the manual toggles, the automatic
// sequences, where readings go, and the bands that colour the results. Pure data and lookups.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dialogs/calibration/CMeterLink.h"

namespace calibration {

// What a button puts on the module's outputs.
struct OutputAction {
    enum class Kind { None, CalibrationPoint, AqValues, DqLevels };
    Kind kind = Kind::None;
    std::uint16_t first = 0;   // point, AQ value, or DQ word 0
    std::uint16_t second = 0;  // DQ word 1
};

// A manual toggle: its type check (None: none), the readings' place, its read timer, the
// setpoint text it shows (empty: none) and its start and stop actions.
struct ManualToggle {
    int id;
    std::string_view caption;
    OutputType typeCheck;
    std::uint16_t displayStep;
    int readTimer;
    std::string_view setpoint;
    OutputAction start;
    OutputAction stop;
};

// An automatic sequence: the button at each listed step, its end step and end text.
struct AutoSequence {
    struct Step {
        int step;
        int button;
    };
    int button;
    OutputType type;
    bool calibration;  // counter autoCalibStep (else autoVerifyStep)
    int timer;
    unsigned periodMs;
    std::span<const Step> steps;
    int endStep;
    std::string_view endText;
};

std::span<const ManualToggle> ManualToggles();
const ManualToggle* FindToggle(int id);
std::span<const AutoSequence> AutoSequences();
const AutoSequence* FindSequenceByButton(int id);
const AutoSequence* FindSequenceByTimer(int timer);

// The two edits (AQ0, AQ1) that take the readings for `type` at `displayStep`; nothing where
// readings are not shown.
struct EditPair {
    int aq0;
    int aq1;
};
std::optional<EditPair> ReadingEdits(OutputType type, std::uint16_t displayStep);

// The readings a control's text should lie in, bounds included.
struct Band {
    double lower;
    double upper;
    bool Holds(double value) const { return value >= lower && value <= upper; }
};
// The band of a control; nothing for a control without one.
std::optional<Band> BandOf(int controlId);

// Background of a control from its text: white when empty or the control has no band, green
// inside its band (bounds included), red outside.
enum class BandColour { White, Green, Red };
BandColour ColourOf(int controlId, std::string_view text);

}  // namespace calibration
