#pragma once
// The two multi-step parameter operations, chained across replies by the window's pending
// operation:
// - write all (30006, 30005, 30007): the voltage-mode calibration points are written in
//   voltage mode, the current-mode points in current mode, then the modes the lists had are
//   written back and the block is read;
// - read-back (30002, 30003, 30004): the block is read in voltage and then in current mode,
//   so that both calibration sets hold the module's points of their own mode, before a save
//   or an upload.
// A reply time-out during write all ends it with "全部写入失败" (the engine reports it).

#include <cstdint>
#include <span>

#include "app/MainContext.h"
#include "app/ModuleState.h"
#include "module/parameters/ParameterOperations.h"

namespace module {

namespace pending {
constexpr int kReadBackVoltage = 30002;
constexpr int kReadBackCurrent = 30003;
constexpr int kReadBackDone = 30004;
constexpr int kWriteAllCurrent = 30005;
constexpr int kWriteAllVoltage = 30006;
constexpr int kWriteAllDone = 30007;
}  // namespace pending

class ParameterSequences {
  public:
    // Both must outlive this object.
    ParameterSequences(app::MainContext& context, ParameterOperations& operations);

    // Write all: checks that every full-scale point of both calibration sets is above its
    // zero point, then writes the voltage phase. `transferFields` false skips the first
    // transfer of the controls into the fields (the final-tuning download has set them).
    void StartWriteAll(bool transferFields);

    // A 0x02 answer: the answer to the last calibration write of a phase (AQ1 full scale)
    // moves write all on. Every 0x02 answer is followed by a 300 ms pause of the window's
    // thread, which gives the module time to store the point.
    void OnCalibrationAnswer(std::span<const std::uint8_t> reply);

    // Read-back: saves the mode lists, selects voltage for both outputs, writes and reads the
    // block. Its second step calls the engine's readBackRecord hook.
    void StartReadBack();

    // After a 0x7F answer has been shown: the next step of the sequence in progress.
    void OnParameterBlockShown();

  private:
    void WritePhase(app::AqMode mode, const app::AqCalibrationSet& points);
    void FinishWriteAll();
    void ReadBackCurrentPhase();
    void ReadBackRecordPhase();
    bool WriteAndRead();
    void End();

    void SaveAqModes();
    void RestoreAqModes();
    void SelectAqModes(app::AqMode mode);
    void ShowCalibrationSet(const app::AqCalibrationSet& points);
    app::AqCalibrationSet ShownCalibrationSet() const;

    app::MainContext& context_;
    ParameterOperations& operations_;
};

}  // namespace module
