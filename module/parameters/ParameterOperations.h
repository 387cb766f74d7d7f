#pragma once
// Reading and writing the parameter block through the request queue, and writing the four
// analogue calibration points shown on the form.

#include "app/MainContext.h"
#include "app/ModuleState.h"
#include "module/parameters/ModulePara.h"

namespace module {

class ParameterOperations {
  public:
    // `para` is the window's copy of the block; both must outlive this object.
    ParameterOperations(app::MainContext& context, CModulePara& para);

    // Queues the block read (0x7F) and the device-version read; nothing without a module.
    void ReadParameters();

    // Transfers the controls into the fields, builds the block from them and checks it; the
    // first failed check shows its message. Then queues the write (0x7E), shows the fields and
    // queues the two reads. False when nothing was queued: the transfer failed, no module is
    // selected or a check failed.
    bool WriteParameters();

    // Queues the calibration writes (0x02) of AQ0 zero, AQ0 full scale, AQ1 zero and AQ1 full
    // scale from the fields, converted for `mode` (voltage: as typed; current: mA times 250).
    // False, with nothing queued, without a module or while the Set end (1086) is not ticked.
    bool WriteCalibrationPoints(app::AqMode mode);

    // Shows the fields (the window's transfer into the controls).
    void ShowFields();

  private:
    app::MainContext& context_;
    CModulePara& para_;
};

}  // namespace module
