#pragma once
// The calibration dialog's kept results as the parameter texts read and write them by name:
// each named reading is one of the two texts (AQ0, AQ1) of a result pair.

#include <string>
#include <utility>

#include "app/AqResults.h"
#include "app/CalibrationVerification.h"

namespace app {

class AqResultsVerification final : public VerificationValues {
  public:
    explicit AqResultsVerification(AqVerificationResults& results) : results_(results) {}

    std::string Text(Verification reading) const override { return Slot(results_, reading); }
    void SetText(Verification reading, std::string text) override {
        Slot(results_, reading) = std::move(text);
    }

  private:
    static std::string& Slot(AqVerificationResults& results, Verification reading) {
        switch (reading) {
            case Verification::Aq0At0mA:
                return results.verify0mA[0];
            case Verification::Aq1At0mA:
                return results.verify0mA[1];
            case Verification::Aq0At10mA:
                return results.verify10mA[0];
            case Verification::Aq1At10mA:
                return results.verify10mA[1];
            case Verification::Aq0At20mA:
                return results.verify20mA[0];
            case Verification::Aq1At20mA:
                return results.verify20mA[1];
            case Verification::Aq0At5V:
                return results.verify5V[0];
            case Verification::Aq1At5V:
                return results.verify5V[1];
            case Verification::Aq0At10V:
                return results.verify10V[0];
            case Verification::Aq1At10V:
                return results.verify10V[1];
            case Verification::Dq0High:
                return results.dqHigh[0];
            case Verification::Dq1High:
                return results.dqHigh[1];
            case Verification::Dq0Low:
                return results.dqLow[0];
            case Verification::Dq1Low:
                break;
        }
        return results.dqLow[1];
    }

    AqVerificationResults& results_;
};

}  // namespace app
