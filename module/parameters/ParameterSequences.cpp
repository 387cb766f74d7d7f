/*
 * Runs two long operations as small steps, each started by an answer from the module. The pending
 * operation number says which step is awaited: calibration answers carry write all through its
 * voltage and current phases, and a shown parameter block completes it or moves the read-back on.
 * The steps change the output mode lists, so the selections are saved first and put back before
 * the closing write. Later steps set their number before they write, because a refused write ends
 * the sequence by resetting it to 0.
 */
#include "module/parameters/ParameterSequences.h"

#include "kit/Host.h"
#include "module/parameters/TextNumbers.h"

namespace module {
namespace {

constexpr int kAq0ModeList = 1115;
constexpr int kAq1ModeList = 1117;
constexpr int kNoSelection = 0x0F;  // a saved mode half for a list without a selection
constexpr unsigned kStorePauseMs = 300;

// Address, 0x02, then the echoed request: byte 3 the channel, byte 5 the item; and the CRC.
constexpr std::size_t kCalibrationAnswerLength = 6 + 2;
// These two identify the answer to the last entry of kCalibrationPoints. If that table were
// reordered, a phase would move on while some of its points were still unanswered.
constexpr std::uint8_t kLastChannel = 1;
constexpr std::uint8_t kFullScaleItem = 0x11;

// The comparison is strict, so equal points are refused, and so is a pair of empty texts, which
// both count as 0.
bool FullAboveZero(const app::AqCalibrationSet& s) {
    return LeadingDecimal(s.aq0Full) > LeadingDecimal(s.aq0Zero) &&
           LeadingDecimal(s.aq1Full) > LeadingDecimal(s.aq1Zero);
}

int SavedHalf(int selection) {
    return selection < 0 ? kNoSelection : selection;
}

int SelectionOf(int half) {
    return half == kNoSelection ? -1 : half;
}

}  // namespace

ParameterSequences::ParameterSequences(app::MainContext& context, ParameterOperations& operations)
    : context_(context), operations_(operations) {}

void ParameterSequences::StartWriteAll(bool transferFields) {
    if (transferFields && !context_.window.UpdateData(true)) return;
    SaveAqModes();
    const app::ModuleState& state = context_.link.moduleState;
    // Both sets are tested before anything is queued, so a bad current set cannot stop the
    // sequence after the voltage points are already written.
    if (!FullAboveZero(state.currentCalibrationSet) ||
        !FullAboveZero(state.voltageCalibrationSet)) {
        context_.window.MessageBox("导入的零点满度参数不合法，请检查。");
        return;
    }
    context_.link.pendingOperation = pending::kWriteAllVoltage;
    WritePhase(app::AqMode::Voltage, state.voltageCalibrationSet);
}

void ParameterSequences::OnCalibrationAnswer(std::span<const std::uint8_t> reply) {
    // The length is tested first so that bytes 3 and 5 exist when they are read.
    const bool lastOfPhase = reply.size() >= kCalibrationAnswerLength && reply[3] == kLastChannel &&
                             reply[5] == kFullScaleItem;
    if (lastOfPhase && context_.link.pendingOperation == pending::kWriteAllVoltage) {
        // Set before WritePhase: if the phase is refused, End clears the number, and setting it
        // afterwards would revive a finished sequence.
        context_.link.pendingOperation = pending::kWriteAllCurrent;
        WritePhase(app::AqMode::Current, context_.link.moduleState.currentCalibrationSet);
    } else if (lastOfPhase && context_.link.pendingOperation == pending::kWriteAllCurrent) {
        FinishWriteAll();
    }
    context_.window.host().Pause(kStorePauseMs);
}

// A phase that cannot be written ends the sequence: points written in the wrong mode would
// spoil the module's calibration, and nothing would be left to answer and move it on.
void ParameterSequences::WritePhase(app::AqMode mode, const app::AqCalibrationSet& points) {
    // The order matters. WriteParameters begins by transferring the controls into the fields, so
    // the new points must be in the controls by then, or the old texts would overwrite them. The
    // block write carrying the mode is queued ahead of the points that belong to it.
    SelectAqModes(mode);
    ShowCalibrationSet(points);
    operations_.ShowFields();
    if (!operations_.WriteParameters() || !operations_.WriteCalibrationPoints(mode)) End();
}

void ParameterSequences::FinishWriteAll() {
    context_.link.pendingOperation = pending::kWriteAllDone;
    RestoreAqModes();
    operations_.ShowFields();
    WriteAndRead();
}

void ParameterSequences::StartReadBack() {
    SaveAqModes();
    SelectAqModes(app::AqMode::Voltage);
    if (!operations_.WriteParameters()) {
        RestoreAqModes();
        return;
    }
    operations_.ReadParameters();
    // Set only after the write was accepted, so a refused start does not set it.
    // ProjectFileFeature takes a nonzero number as the sign that the read-back began.
    context_.link.pendingOperation = pending::kReadBackVoltage;
}

void ParameterSequences::OnParameterBlockShown() {
    switch (context_.link.pendingOperation) {
        case pending::kWriteAllDone:
            // Ending comes first so that the hook below may start another sequence without having
            // its number wiped.
            End();
            context_.window.MessageBox("全部写入成功");
            if (const auto& done = context_.engine.hooks().writeAllDone) done();
            break;
        case pending::kReadBackVoltage:
            ReadBackCurrentPhase();
            break;
        case pending::kReadBackCurrent:
            ReadBackRecordPhase();
            break;
        case pending::kReadBackDone:
            End();
            break;
        // WriteParameters queues a block read during the write-all phases too; those answers end
        // up here and change nothing, since calibration answers drive these phases.
        default:
            break;
    }
}

void ParameterSequences::ReadBackCurrentPhase() {
    context_.link.pendingOperation = pending::kReadBackCurrent;
    // Kept now, because a block shown later replaces the points in the fields.
    context_.link.moduleState.voltageCalibrationSet = ShownCalibrationSet();
    SelectAqModes(app::AqMode::Current);
    if (!WriteAndRead()) RestoreAqModes();
}

void ParameterSequences::ReadBackRecordPhase() {
    context_.link.pendingOperation = pending::kReadBackDone;
    context_.link.moduleState.currentCalibrationSet = ShownCalibrationSet();
    RestoreAqModes();
    if (!context_.window.UpdateData(true)) {
        End();
        return;
    }
    // Runs once the saved modes are selected again and the controls are transferred, so the hook
    // finds the fields up to date. Its outcome is not looked at: the write that returns the module
    // to those modes follows in either case.
    if (const auto& record = context_.engine.hooks().readBackRecord) record();
    WriteAndRead();
}

bool ParameterSequences::WriteAndRead() {
    if (!operations_.WriteParameters()) {
        End();
        return false;
    }
    operations_.ReadParameters();
    return true;
}

void ParameterSequences::End() {
    context_.link.pendingOperation = 0;
}

void ParameterSequences::SaveAqModes() {
    const int aq0 = SavedHalf(context_.window.Selection(kAq0ModeList));
    const int aq1 = SavedHalf(context_.window.Selection(kAq1ModeList));
    // AQ0 takes the high four bits and AQ1 the low four. Selection 1 for AQ0 and none for AQ1 give
    // 0x1F, which RestoreAqModes splits back into 1 and -1. Selections must stay below 15, the
    // mark for none.
    context_.link.moduleState.savedAqModes = static_cast<std::uint8_t>(aq0 << 4 | aq1);
}

void ParameterSequences::RestoreAqModes() {
    const int saved = context_.link.moduleState.savedAqModes;
    context_.window.Select(kAq0ModeList, SelectionOf(saved >> 4));
    context_.window.Select(kAq1ModeList, SelectionOf(saved & 0x0F));
}

void ParameterSequences::SelectAqModes(app::AqMode mode) {
    // The enum value serves as the list index, so the order of the list items and the values of
    // AqMode must agree.
    context_.window.Select(kAq0ModeList, static_cast<int>(mode));
    context_.window.Select(kAq1ModeList, static_cast<int>(mode));
}

void ParameterSequences::ShowCalibrationSet(const app::AqCalibrationSet& points) {
    app::MainFields& f = context_.fields;
    f.aq0Zero = points.aq0Zero;
    f.aq0Full = points.aq0Full;
    f.aq1Zero = points.aq1Zero;
    f.aq1Full = points.aq1Full;
}

app::AqCalibrationSet ParameterSequences::ShownCalibrationSet() const {
    const app::MainFields& f = context_.fields;
    // Filled by position, so this order must follow the member order of AqCalibrationSet.
    return {f.aq0Zero, f.aq0Full, f.aq1Zero, f.aq1Full};
}

}  // namespace module
