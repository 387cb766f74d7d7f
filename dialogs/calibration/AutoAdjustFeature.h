#pragma once
// The main window's button 1362 "AQ自动校准": opens the AQ calibration dialog with the I/O
// poll stopped and the engine in calibration mode (every intact reply and every reply
// time-out goes to the dialog), and puts the main window back afterwards: nothing driven, the
// link opened again, the I/O poll running. Owns the timer
// service the dialog's instrument link runs on.

#include <vector>

#include "app/AqResultsVerification.h"
#include "app/Feature.h"
#include "app/MainContext.h"
#include "dialogs/calibration/CAutoAdjust.h"
#include "transport/CDTimer.h"
#include "transport/Comm.h"

namespace calibration {

class AutoAdjustFeature final : public app::Feature {
  public:
    explicit AutoAdjustFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;

  private:
    void OpenDialog();

    app::MainContext& context_;
    Timer::CDTimer timer_;
    Comm::CommContext comm_;
    CAutoAdjust dialog_;
    app::AqResultsVerification verification_;
};

}  // namespace calibration
