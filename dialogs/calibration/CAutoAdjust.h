#pragma once
// The AQ calibration dialog: drives the module's analogue outputs through the main window's
// queue (calibration points, output values, calibration values) and reads what they really
// put out from the measuring device, button by button ("手动") or as timed sequences
// ("自动"). While it is open the main window hands it every intact reply (WM_CALIB_REPLY)
// and its reply time-outs. The verification readings outlive the dialog for the unit they were
// measured on (AqVerificationResults). Calibration readings are checked against their bands
// before any is written; an error answer of the module stops what runs.
//
// Threads: user-interface thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/AqResults.h"
#include "app/MainContext.h"
#include "dialogs/calibration/AutoAdjustTables.h"
#include "dialogs/calibration/CMeterLink.h"
#include "dialogs/calibration/CalibrationEvents.h"
#include "kit/Dialog.h"

namespace calibration {

// From the main window: a reply that passed its CRC check is in the link's receive buffer.
constexpr unsigned WM_CALIB_REPLY = kit::kWmUser + 13;

class CAutoAdjust final : public kit::Dialog, private MeterLinkEvents {
  public:
    static constexpr unsigned kReadPeriodMs = 300;

    // `comm` and `results` must outlive the dialog.
    CAutoAdjust(app::MainContext& context, const Comm::CommContext& comm,
                app::AqVerificationResults& results);

    // A module request got no reply while the dialog was open.
    void OnModuleTimeout();
    // The dialog has closed, whichever way: nothing runs or stays driven any more. The outputs
    // are written as zero with calibration mode already off, so that answer is the main
    // window's own.
    void AfterClose();
    OutputType selectedType() const { return selectedType_; }
    bool SequenceRunning() const { return autoVerifyStep_ != 0 || autoCalibStep_ != 0; }
    int autoVerifyStep() const { return autoVerifyStep_; }
    int autoCalibStep() const { return autoCalibStep_; }

    // White, green or red from the control's own text and its band.
    std::optional<kit::Colour> ControlColour(const kit::Control& control) const override;

  protected:
    void OnInitDialog() override;
    void OnTimer(int timerId) override;

  private:
    void ShowInformation(const std::string& text) override;
    void ShowReadings(const std::array<std::string, 2>& readings) override;
    void OnMeterTimeout() override;
    void OnMeterAddressInvalid(const std::string& problem) override;

    void OnAutoRadio();
    void OnManualRadio();
    void RefreshButtons();
    void Reset();
    void SelectType(OutputType type);
    void PressToggle(const ManualToggle& toggle);
    bool TypeMatches(OutputType check);
    void WriteZeroFull(bool current);
    void StopEverything();
    void StopWithBox(const std::string& information, const std::string& box);
    void ErrorAnswer();
    void StartSequence(const AutoSequence& sequence);
    void SequenceTick(const AutoSequence& sequence);
    void FinishSequence(const AutoSequence& sequence, int& counter);
    void ShowVerdict(const AutoSequence& sequence);
    void RunStepButton(int button);
    void Run(const OutputAction& action);
    void DriveOutputs(bool aqWords);
    kit::LResult OnCalibReply(kit::WParam, kit::LParam);
    void ParameterBlockReply();
    void ShowPoints(const std::array<int, 4>& edits, double divisor);

    app::MainContext& context_;
    app::AqVerificationResults& results_;
    CMeterLink link_;
    CalibrationEvents events_;
    int autoMode_ = 1;
    int manualMode_ = 0;
    OutputType selectedType_ = OutputType::None;
    std::uint16_t displayStep_ = 0;
    int autoVerifyStep_ = 0;
    int autoCalibStep_ = 0;
    std::string information_;
};

}  // namespace calibration
