#pragma once
// The AQ verification results the calibration dialog keeps for the production upload record:
// the readings the instrument put into its result edits, AQ0 first, and the device number of
// the unit they were measured on. They belong to that unit alone: they are dropped when the
// dialog opens on another device number and when a new unit's order download starts, and a
// record for another device number carries none of them.

#include <array>
#include <map>
#include <string>

namespace app {

struct AqVerificationResults {
    using Pair = std::array<std::string, 2>;
    Pair dqHigh;
    Pair dqLow;
    Pair verify10V;
    Pair verify0mA;
    Pair verify10mA;
    Pair verify20mA;
    Pair verify5V;
    // The verdict of each verification run on the unit, "<what was verified>：<verdict>", one
    // per kind of verification (a later run of the same kind replaces it).
    std::map<std::string, std::string> verdicts{};
    // The unit the readings were measured on (edit 1076 when the dialog opened).
    std::string deviceNumber;

    // Keeps the readings when they belong to `device`; otherwise starts empty for it.
    void KeepFor(const std::string& device) {
        if (device == deviceNumber) return;
        Forget();
        deviceNumber = device;
    }
    void Forget() { *this = AqVerificationResults{}; }
};

}  // namespace app
