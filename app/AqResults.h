#pragma once
// The AQ verification results the calibration dialog keeps for the production upload record:
// the texts of its result edits, AQ0 first, as they stood when the dialog last closed.

#include <array>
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
};

}  // namespace app
