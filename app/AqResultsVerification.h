#pragma once
// The calibration dialog's kept results as the parameter record reads them by name: each
// named reading is one of the two texts (AQ0, AQ1) of a result pair, and only while the main
// window shows the unit they were measured on.

#include <string>

#include "app/AqResults.h"
#include "app/CalibrationVerification.h"

namespace app {

class AqResultsVerification final : public VerificationValues {
  public:
    // `unit` is the main window's device number (edit 1076); both must outlive this object.
    AqResultsVerification(AqVerificationResults& results, const std::string& unit)
        : results_(results), unit_(unit) {}

    std::string Text(Verification reading) const override {
        if (results_.deviceNumber != unit_) return {};
        return Slot(results_, reading);
    }
    std::string Verdicts() const override {
        std::string joined;
        if (results_.deviceNumber != unit_) return joined;
        for (const auto& [kind, verdict] : results_.verdicts) {
            joined += (joined.empty() ? "" : "；") + verdict;
        }
        return joined;
    }
    void Forget() override { results_.Forget(); }

  private:
    static const std::string& Slot(const AqVerificationResults& results, Verification reading) {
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
    const std::string& unit_;
};

}  // namespace app
