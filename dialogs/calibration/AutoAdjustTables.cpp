/*
 * Holds the constant tables behind the AQ calibration dialog and finds rows in them by control id,
 * timer number or output type. A sequence step names a button, and for most steps that button also
 * has a toggle row, which tells what to drive. The toggle's type and displayStep then lead through
 * ReadingEdits to the two edits for the readings, and the ids of those edits lead to the band that
 * colours them. A lookup without a match gives a null pointer or an empty optional.
 */
#include "dialogs/calibration/AutoAdjustTables.h"

#include <algorithm>
#include <array>

#include "dialogs/calibration/AutoAdjustTemplate.h"
#include "module/parameters/TextNumbers.h"

namespace calibration {
namespace {

namespace id = adjust_id;
using Kind = OutputAction::Kind;

// The stop action of toggles whose start already drives zero (0 mA and DQ low), where there is
// nothing left to take back.
constexpr OutputAction kNothing{};
constexpr OutputAction kOutputsToZero{Kind::AqValues, 0, 0};
// Point 1 is the full point and point 0 the zero point, as the calibration rows below use them.
constexpr OutputAction Point(std::uint16_t p) {
    return {Kind::CalibrationPoint, p, 0};
}
// A raw count whose meaning depends on the output's type: 2500 is 10 mA on a current output but
// 2.5 V on a voltage output. This is why the rows carry a type to check.
constexpr OutputAction Aq(std::uint16_t v) {
    return {Kind::AqValues, v, 0};
}
constexpr OutputAction Dq(std::uint16_t w0, std::uint16_t w1) {
    return {Kind::DqLevels, w0, w1};
}

// Output counts: current in 1/250 mA (20 mA = 5000), voltage in mV.
constexpr std::array kToggles = {
    ManualToggle{id::kMaCalibrateFull, "校准满度", OutputType::Current, 4, 1, "", Point(1),
                 kOutputsToZero},
    ManualToggle{id::kMaCalibrateZero, "校准零点", OutputType::Current, 5, 1, "", Point(0),
                 kOutputsToZero},
    ManualToggle{id::kMaVerify20, "验证20", OutputType::Current, 1, 1, "20MA", Aq(5000),
                 kOutputsToZero},
    ManualToggle{id::kMaVerify10, "验证10", OutputType::Current, 2, 1, "10MA", Aq(2500),
                 kOutputsToZero},
    ManualToggle{id::kMaVerify0, "验证0", OutputType::Current, 3, 1, "0MA", Aq(0), kNothing},
    ManualToggle{id::kVCalibrateFull, "校准满度", OutputType::Voltage, 4, 2, "", Point(1),
                 kOutputsToZero},
    ManualToggle{id::kVCalibrateZero, "校准零点", OutputType::Voltage, 5, 1, "", Point(0),
                 kOutputsToZero},
    // Driven on a current output, 5000 and 10000 counts would be 20 mA and 40 mA.
    ManualToggle{id::kVVerify5, "验证5", OutputType::Voltage, 1, 2, "5V", Aq(5000), kOutputsToZero},
    ManualToggle{id::kVVerify10, "验证10", OutputType::Voltage, 2, 2, "10V", Aq(10000),
                 kOutputsToZero},
    ManualToggle{id::kDqVerifyHigh, "高验证", OutputType::Switched, 1, 3, "高电平", Dq(0, 3),
                 Dq(0, 0)},
    ManualToggle{id::kDqVerifyLow, "低验证", OutputType::Switched, 2, 3, "低电平", Dq(0, 0),
                 kNothing},
};

// The sequences keep spans onto these arrays, so the arrays must have static storage. Steps rise
// within each list and stay below the sequence's endStep, here 1, 10 and 16 before 25.
constexpr AutoSequence::Step kVerifyMa[] = {
    {1, id::kMaVerify20}, {10, id::kMaVerify10}, {16, id::kMaVerify0}};
constexpr AutoSequence::Step kVerifyV[] = {{1, id::kVVerify5}, {10, id::kVVerify10}};
constexpr AutoSequence::Step kVerifyDq[] = {{1, id::kDqVerifyHigh}, {10, id::kDqVerifyLow}};
// The write comes last, after both the full and the zero point. Its button has no row in kToggles,
// so FindToggle returns null for it and a caller has to handle that step separately.
constexpr AutoSequence::Step kCalibrateMa[] = {
    {1, id::kMaCalibrateFull}, {10, id::kMaCalibrateZero}, {16, id::kMaWriteZeroFull}};
constexpr AutoSequence::Step kCalibrateV[] = {
    {1, id::kVCalibrateFull}, {10, id::kVCalibrateZero}, {16, id::kVWriteZeroFull}};

// Buttons and timer numbers differ from row to row, so each of the two searches below can match
// one row at most. The end text does not identify a row: both calibrations share theirs.
const std::array kSequences = {
    AutoSequence{id::kAutoVerifyMa, OutputType::Current, false, 1, 300, kVerifyMa, 25,
                 "自动验证电流结束"},
    AutoSequence{id::kAutoVerifyV, OutputType::Voltage, false, 2, 300, kVerifyV, 25,
                 "自动验证电压结束"},
    AutoSequence{id::kAutoVerifyDq, OutputType::Switched, false, 3, 300, kVerifyDq, 19,
                 "自动验证DQ结束"},
    AutoSequence{id::kAutoCalibrateMa, OutputType::Current, true, 4, 400, kCalibrateMa, 17,
                 "自动校准结束"},
    AutoSequence{id::kAutoCalibrateV, OutputType::Voltage, true, 5, 400, kCalibrateV, 17,
                 "自动校准结束"},
};

// Readings by type (rows current, voltage, switched) and displayStep 1 to 5; 0 ids: not shown.
constexpr EditPair kReadingEdits[3][5] = {
    {{id::kVerify20mA0, id::kVerify20mA1},
     {id::kVerify10mA0, id::kVerify10mA1},
     {id::kVerify0mA0, id::kVerify0mA1},
     {id::kMaFull0, id::kMaFull1},
     {id::kMaZero0, id::kMaZero1}},
    {{id::kVerify5V0, id::kVerify5V1},
     {id::kVerify10V0, id::kVerify10V1},
     {0, 0},
     {id::kVFull0, id::kVFull1},
     {id::kVZero0, id::kVZero1}},
    {{id::kDqHigh0, id::kDqHigh1}, {id::kDqLow0, id::kDqLow1}, {0, 0}, {0, 0}, {0, 0}},
};

// One band serves both channels, AQ0 and AQ1.
struct ControlBand {
    EditPair controls;
    Band band;
};

// The asserts below address the first four rows by position, so these must stay in the order zero,
// full, zero, full. The bounds are in the unit the edit shows, not in output counts: 20 mA is
// checked as 19.9 to 20.1, not around 5000.
constexpr ControlBand kBands[] = {
    {{id::kMaZero0, id::kMaZero1}, {4, 7}},
    {{id::kMaFull0, id::kMaFull1}, {13.5, 17.5}},
    {{id::kVZero0, id::kVZero1}, {5, 7}},
    {{id::kVFull0, id::kVFull1}, {15.5, 18.5}},
    {{id::kVerify20mA0, id::kVerify20mA1}, {19.9, 20.1}},
    {{id::kVerify10mA0, id::kVerify10mA1}, {9.9, 10.1}},
    {{id::kVerify0mA0, id::kVerify0mA1}, {-0.1, 0.1}},
    {{id::kVerify10V0, id::kVerify10V1}, {9.9, 10.1}},
    {{id::kVerify5V0, id::kVerify5V1}, {4.9, 5.1}},
    {{id::kDqHigh0, id::kDqHigh1}, {18, 22}},
    {{id::kDqLow0, id::kDqLow1}, {-3.5, -1}},
};

// A zero point inside its band is always below a full point inside its band, so the band check
// of a calibration also refuses a zero at or above its full point.
static_assert(kBands[0].band.upper < kBands[1].band.lower);
// For voltage the highest accepted zero is 7 and the lowest accepted full point 15.5.
static_assert(kBands[2].band.upper < kBands[3].band.lower);

}  // namespace

std::span<const ManualToggle> ManualToggles() {
    return kToggles;
}

// The pointer leads into the static table and stays valid for the whole run.
const ManualToggle* FindToggle(int controlId) {
    const auto* found =
        std::find_if(kToggles.begin(), kToggles.end(),
                     [controlId](const ManualToggle& t) { return t.id == controlId; });
    return found == kToggles.end() ? nullptr : found;
}

std::span<const AutoSequence> AutoSequences() {
    return kSequences;
}

const AutoSequence* FindSequenceByButton(int controlId) {
    for (const AutoSequence& s : kSequences) {
        if (s.button == controlId) return &s;
    }
    return nullptr;
}

const AutoSequence* FindSequenceByTimer(int timer) {
    for (const AutoSequence& s : kSequences) {
        if (s.timer == timer) return &s;
    }
    return nullptr;
}

// Table rows start at type value 1, so a type outside 1 to 3 gives nothing, as does a step outside
// 1 to 5. Voltage at displayStep 3 is within range but holds the pair {0, 0}, which also counts as
// not shown.
std::optional<EditPair> ReadingEdits(OutputType type, std::uint16_t displayStep) {
    const auto row = static_cast<int>(type) - 1;
    if (row < 0 || row > 2 || displayStep < 1 || displayStep > 5) return std::nullopt;
    const EditPair pair = kReadingEdits[row][displayStep - 1];
    if (pair.aq0 == 0) return std::nullopt;
    return pair;
}

std::optional<Band> BandOf(int controlId) {
    for (const ControlBand& entry : kBands) {
        if (entry.controls.aq0 == controlId || entry.controls.aq1 == controlId) return entry.band;
    }
    return std::nullopt;
}

// In the 20 mA edits "20.05" gives green and "20.2" red. Empty text is sorted out before the
// conversion, so an edit without a reading stays white and is not judged as a number.
BandColour ColourOf(int controlId, std::string_view text) {
    const std::optional<Band> band = BandOf(controlId);
    if (text.empty() || !band) return BandColour::White;
    return band->Holds(module::LeadingDecimal(text)) ? BandColour::Green : BandColour::Red;
}

}  // namespace calibration
