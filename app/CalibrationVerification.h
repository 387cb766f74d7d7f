#pragma once
// The verification readings that the AQ calibration dialog measured on the present unit, read
// by name for the parameter record (the project file and the upload). Texts that carry these
// names (a project file, an order text) never set them: a reading is what the instrument
// measured on this unit in this session, nothing typed or imported.
//
// The calibration feature points MainContext::verification at the dialog's kept results; where
// it is null records carry no verification entries, as they would with every reading empty.

#include <string>

namespace app {

// One reading, named after what was checked; the comment gives the dialog's control.
enum class Verification {
    Aq0At0mA,   // 1150
    Aq1At0mA,   // 1151
    Aq0At10mA,  // 1148
    Aq1At10mA,  // 1149
    Aq0At20mA,  // 1376
    Aq1At20mA,  // 1377
    Aq0At5V,    // 1189
    Aq1At5V,    // 1190
    Aq0At10V,   // 1187
    Aq1At10V,   // 1188
    Dq0High,    // 1200
    Dq1High,    // 1201
    Dq0Low,     // 1202
    Dq1Low,     // 1203
};

class VerificationValues {
  public:
    virtual ~VerificationValues() = default;
    // The reading taken on the unit the main window now shows (its device number); empty when
    // it was not measured on that unit.
    virtual std::string Text(Verification reading) const = 0;
    // The verdicts of the verifications run on that unit, joined by "；"; empty when none ran.
    virtual std::string Verdicts() const = 0;
    // A new unit begins: every kept reading is dropped.
    virtual void Forget() = 0;
};

}  // namespace app
