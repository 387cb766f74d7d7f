#pragma once
// What the calibration dialog checks before it trusts readings: the four calibration readings
// of "写零满" before any of them is written, and the verdict per output after an automatic
// verification. Pure functions over texts; numbers are read and written independent of the
// process locale.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/calibration/CMeterLink.h"

namespace calibration {

// The number in a reading's text: a plain decimal ("15.744", "-0.010", "5"); nothing for an
// empty text or one with anything else in it.
std::optional<double> ReadingValue(std::string_view text);

// A calibration reading about to be written: its edit (whose band it must lie in), what it is
// ("AQ1满度") and its text.
struct CalibrationReading {
    int edit;
    std::string_view name;
    std::string text;
};

// Empty when every reading is a number inside its edit's band. Otherwise the box text naming
// each reading that is not, with its text and band in `unit` ("mA", "V"): nothing may then be
// written. The bands keep every zero point below every full point.
std::string ImplausibleReadings(std::span<const CalibrationReading> readings,
                                std::string_view unit);

// The verdict on the verification readings of `type` now in the result edits (`textOf` gives
// an edit's text), per output: "合格" when every reading of that output lies in its band,
// "不合格" otherwise, with the reading furthest from the middle of its band:
// "AQ0 合格（最差 20.012 mA），AQ1 不合格（最差 19.780 mA）". A missing reading is the worst.
std::string VerificationVerdict(OutputType type, const std::function<std::string(int)>& textOf);

// One output's verification: its readings in the order they were taken, whether each lies in its
// band, and its part of the verdict ("AQ0 合格（最差 20.012 mA）").
struct OutputVerification {
    std::vector<std::string> readings;
    bool passed = false;
    std::string verdict;
};
std::array<OutputVerification, 2> Verifications(OutputType type,
                                                const std::function<std::string(int)>& textOf);
// The verdict of both outputs in one text, as VerificationVerdict gives it.
std::string VerificationVerdict(const std::array<OutputVerification, 2>& outputs);

// The unit the readings of `type` are taken in: "mA" for current, "V" otherwise.
std::string_view UnitOf(OutputType type);

}  // namespace calibration
