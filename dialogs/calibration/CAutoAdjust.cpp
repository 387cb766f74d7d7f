/*
 * Turns button presses and timer ticks into writes queued for the module and reads sent to the
 * measuring device, and shows what comes back. An output type has to be chosen first, since the
 * sequences and the type-bound buttons are refused without it. A sequence runs the same functions
 * as the manual buttons, and displayStep_ decides which edits the next readings land in. A nonzero
 * step counter means that a sequence is running; time-outs, error answers and implausible readings
 * clear the counters and kill the timers.
 */
#include "dialogs/calibration/CAutoAdjust.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

#include "app/MainWindowIds.h"
#include "dialogs/calibration/AutoAdjustTemplate.h"
#include "dialogs/calibration/CalibrationChecks.h"
#include "dialogs/calibration/MeterProtocol.h"
#include "link/Crc.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "module/parameters/TextNumbers.h"

namespace calibration {
namespace {

namespace id = adjust_id;
using Kind = OutputAction::Kind;

// Timer ids run from 1 to this number; StopEverything kills them all, while Reset ends at 4.
constexpr int kTimerCount = 5;
constexpr const char* kStopLabel = "停止";
constexpr const char* kCaption = "提示";
constexpr const char* kTimeoutText = "通讯超时了!";
constexpr unsigned kWarning = kit::box::kOk | kit::box::kIconWarning;

// Items of the type lists 1385 and 1363, and of the main window's mode lists.
constexpr int kVoltageItem = 0;
// These indexes go straight into Select, so they must follow the order in which the lists are
// filled.
constexpr int kCurrentItem = 1;
constexpr int kSwitchedItem = 2;

// Parameter block reply: the mode byte and the four calibration points.
constexpr std::size_t kAqFlagsAt = 20;
// Four two-byte words start here, so ShowPoints reads bytes 22 to 29 of the reply.
constexpr std::size_t kPointsAt = 22;

// Counts per unit, used in both directions: WriteZeroFull multiplies a reading by it, ShowPoints
// divides a stored word by it. 20 mA is 5000 counts.
constexpr double kCountsPerMa = 250;
constexpr double kCountsPerVolt = 1000;

// The module's answer to a request it refused: the function byte with its top bit set.
constexpr std::uint8_t kErrorBit = 0x80;
// A refused write of this kind comes back as 0x82, and a refused output write as 0x90.
constexpr std::uint8_t kCalibrationWrite = 0x02;
constexpr std::uint8_t kOutputWrite = 0x10;

int ModeItem(OutputType type) {
    switch (type) {
        case OutputType::Current:
            return kCurrentItem;
        case OutputType::Voltage:
            return kVoltageItem;
        default:
            return kSwitchedItem;
    }
}

const char* TypeQuestion(OutputType type) {
    switch (type) {
        case OutputType::Current:
            return "确定跳线帽是电流型？";
        case OutputType::Voltage:
            return "确定跳线帽是电压型？";
        default:
            return "确定跳线帽是DQ型？";
    }
}

const char* IdleReadingText(OutputType type) {
    switch (type) {
        case OutputType::Current:
            return "自动验证校准电流结束";
        case OutputType::Voltage:
            return "自动验证校准电压结束";
        default:
            return "自动验证校准DQ结束";
    }
}

// The result edits and where each pair is kept.
struct ResultPair {
    // ShowReadings finds the pair by the AQ0 edit alone, so each aq0 id may stand in the table
    // only once.
    int aq0;
    int aq1;
    app::AqVerificationResults::Pair app::AqVerificationResults::*member;
};
// The zero and full edits of the calibration are not listed here, so their readings are shown but
// not kept for the next opening.
constexpr ResultPair kResults[] = {
    {id::kDqHigh0, id::kDqHigh1, &app::AqVerificationResults::dqHigh},
    {id::kDqLow0, id::kDqLow1, &app::AqVerificationResults::dqLow},
    {id::kVerify10V0, id::kVerify10V1, &app::AqVerificationResults::verify10V},
    {id::kVerify0mA0, id::kVerify0mA1, &app::AqVerificationResults::verify0mA},
    {id::kVerify10mA0, id::kVerify10mA1, &app::AqVerificationResults::verify10mA},
    {id::kVerify20mA0, id::kVerify20mA1, &app::AqVerificationResults::verify20mA},
    {id::kVerify5V0, id::kVerify5V1, &app::AqVerificationResults::verify5V},
};

}  // namespace

CAutoAdjust::CAutoAdjust(app::MainContext& context, const Comm::CommContext& comm,
                         app::AqVerificationResults& results)
    : kit::Dialog(context.window.host(), AutoAdjustTemplate()),
      context_(context),
      results_(results),
      link_(comm, context.settings, *this),
      events_(context) {
    AddHandler(kit::Notify::Command, id::kAutoRadio, [this] { OnAutoRadio(); });
    AddHandler(kit::Notify::Command, id::kManualRadio, [this] { OnManualRadio(); });
    AddHandler(kit::Notify::Command, id::kSetCurrent, [this] { SelectType(OutputType::Current); });
    AddHandler(kit::Notify::Command, id::kSetVoltage, [this] { SelectType(OutputType::Voltage); });
    AddHandler(kit::Notify::Command, id::kSetSwitched,
               [this] { SelectType(OutputType::Switched); });
    // The handler holds a reference to the table entry, not a copy, so the table behind
    // ManualToggles() has to outlive the dialog. The same goes for AutoSequences() below.
    for (const ManualToggle& toggle : ManualToggles()) {
        AddHandler(kit::Notify::Command, toggle.id, [this, &toggle] { PressToggle(toggle); });
    }
    AddHandler(kit::Notify::Command, id::kMaWriteZeroFull, [this] { WriteZeroFull(true); });
    AddHandler(kit::Notify::Command, id::kVWriteZeroFull, [this] { WriteZeroFull(false); });
    for (const AutoSequence& sequence : AutoSequences()) {
        AddHandler(kit::Notify::Command, sequence.button,
                   [this, &sequence] { StartSequence(sequence); });
    }
    AddMessageRoutes<CAutoAdjust>(*this, {{WM_CALIB_REPLY, &CAutoAdjust::OnCalibReply}});
}

// The readings shown are those of the unit the main window shows; another unit starts empty.
void CAutoAdjust::OnInitDialog() {
    // Has to come before the loop, which copies whatever results_ then holds into the edits.
    results_.KeepFor(context_.fields.deviceNumber);
    for (const ResultPair& pair : kResults) {
        SetText(pair.aq0, (results_.*pair.member)[0]);
        SetText(pair.aq1, (results_.*pair.member)[1]);
    }
    SetCheck(id::kAutoRadio, autoMode_);
    SetCheck(id::kManualRadio, manualMode_);
    SetText(id::kInformation, information_);
    SetText(id::kVoltageAddress, context_.settings.vip);
    SetText(id::kCurrentAddress, context_.settings.mip);
    // A malformed address only warns at this point and the dialog stays usable; a later read that
    // needs the address stops through OnMeterAddressInvalid.
    const std::string problems = link_.AddressProblems();
    if (!problems.empty()) MessageBox(problems, kCaption, kWarning);
}

// However the dialog ended (close box, Enter through the framework's OK, the host closing it),
// nothing stays driven or running: the next opening starts idle in "自动".
void CAutoAdjust::AfterClose() {
    context_.link.calibrationMode = false;
    StopEverything();
    autoMode_ = 1;
    manualMode_ = 0;
    displayStep_ = 0;
    // This one frame carries zero for both AQ values and for the switched outputs. Without a
    // current module Run returns and nothing is queued.
    Run(OutputAction{Kind::AqValues, 0, 0});
}

// Clearing both counters is what makes SequenceRunning() false. The outputs keep their values:
// AfterClose and WriteZeroFull queue the zero write themselves.
void CAutoAdjust::StopEverything() {
    for (int timer = 1; timer <= kTimerCount; ++timer) KillTimer(timer);
    autoVerifyStep_ = 0;
    autoCalibStep_ = 0;
}

// Stopped before the box: its own message loop would let the timers run on behind it.
void CAutoAdjust::StopWithBox(const std::string& information, const std::string& box) {
    StopEverything();
    ShowInformation(information);
    MessageBox(box, kCaption, kWarning);
}

void CAutoAdjust::OnAutoRadio() {
    // A press on the radio already chosen must not reach Reset, which would kill timers under a
    // running sequence and leave its counter nonzero.
    if (autoMode_ == 1) return;
    Reset();
    autoMode_ = 1;
    manualMode_ = 0;
    RefreshButtons();
}

void CAutoAdjust::OnManualRadio() {
    if (manualMode_ == 1) return;
    if (SequenceRunning()) {
        MessageBox("自动运行还未结束！", kCaption, kWarning);
        // The mode variables have not changed, so both marks are put back to match them.
        SetCheck(id::kAutoRadio, 1);
        SetCheck(id::kManualRadio, 0);
        return;
    }
    autoMode_ = 0;
    manualMode_ = 1;
    RefreshButtons();
}

void CAutoAdjust::RefreshButtons() {
    for (int button : kAutomaticButtons) Enable(button, autoMode_ == 1);
    for (int button : kManualButtons) Enable(button, autoMode_ != 1);
}

// A toggle's caption is its only running state: PressToggle takes any text other than the table's
// caption as running. Restoring the captions therefore marks every toggle as stopped. The step
// counters and the outputs are not touched.
void CAutoAdjust::Reset() {
    for (const ManualToggle& toggle : ManualToggles()) {
        SetText(toggle.id, std::string(toggle.caption));
    }
    for (int timer = 1; timer <= 4; ++timer) KillTimer(timer);
}

void CAutoAdjust::SelectType(OutputType type) {
    const int answer =
        MessageBox(TypeQuestion(type), kCaption, kit::box::kOkCancel | kit::box::kIconInformation);
    // Tested after the box has closed, so that it reflects the state at the moment of the answer.
    if (answer != kit::kIdOk || SequenceRunning()) return;
    // Switched outputs are measured as voltages, so only the current type needs the current mode.
    // The request that carries the mode goes out with SwitchMeasuringMode at the end.
    link_.SetMeasuringMode(type == OutputType::Current ? kMeasureCurrent : kMeasureVoltage);
    selectedType_ = type;
    context_.window.Select(app::id::kAq0Mode, ModeItem(type));
    context_.window.Select(app::id::kAq1Mode, ModeItem(type));
    // Called after both mode lists show the new type. The hook may be unset, and then only the
    // instrument is switched.
    if (context_.engine.hooks().writeParameters) context_.engine.hooks().writeParameters();
    link_.SwitchMeasuringMode();
}

// None as the argument marks a button that works with every type. None in selectedType_ matches no
// real type, so after a failure the type-bound buttons are refused until a type is chosen again.
bool CAutoAdjust::TypeMatches(OutputType check) {
    if (check == OutputType::None || check == selectedType_) return true;
    MessageBox("设置的类型不匹配！", kCaption, kWarning);
    return false;
}

// In manual mode a first press starts the output and periodic reading, and a second press runs the
// stop action. In automatic mode the caption and the timers stay as they are, because the ticks of
// the sequence do the reading.
void CAutoAdjust::PressToggle(const ManualToggle& toggle) {
    if (!TypeMatches(toggle.typeCheck)) return;
    displayStep_ = toggle.displayStep;
    if (autoMode_ == 0) {
        // Has to be read before Reset, which restores every caption and would make a running
        // toggle look stopped.
        const bool running = Text(toggle.id) != toggle.caption;
        Reset();
        if (running) {
            Run(toggle.stop);
            return;
        }
        SetText(toggle.id, kStopLabel);
        // Reset has just ended the timers of the other toggles, so one toggle at a time reads the
        // device.
        SetTimer(toggle.readTimer, kReadPeriodMs);
    }
    // An empty setpoint leaves the two setpoint edits as they were.
    if (!toggle.setpoint.empty()) {
        SetText(id::kSetpoint0, std::string(toggle.setpoint));
        SetText(id::kSetpoint1, std::string(toggle.setpoint));
    }
    Run(toggle.start);
}

// Zero and full of AQ0, then of AQ1, all four checked before any is written: a reading outside
// its band (a wire off reads 0.000 at full scale) would calibrate the unit wrong for good.
void CAutoAdjust::WriteZeroFull(bool current) {
    if (!TypeMatches(current ? OutputType::Current : OutputType::Voltage)) return;
    if (!context_.link.currentModule) return;
    struct Value {
        int edit;
        std::uint8_t channel;
        std::uint8_t item;
        const char* name;
    };
    // Index i means the same output and point in values, readings and texts, and the frames are
    // queued in this order.
    const Value values[] = {
        {current ? id::kMaZero0 : id::kVZero0, 0, devlink::kAqZeroValue, "AQ0零点"},
        {current ? id::kMaFull0 : id::kVFull0, 0, devlink::kAqFullValue, "AQ0满度"},
        {current ? id::kMaZero1 : id::kVZero1, 1, devlink::kAqZeroValue, "AQ1零点"},
        {current ? id::kMaFull1 : id::kVFull1, 1, devlink::kAqFullValue, "AQ1满度"},
    };
    std::vector<CalibrationReading> readings;
    std::vector<std::string> texts;
    for (const Value& v : values) {
        readings.push_back({v.edit, v.name, Text(v.edit)});
        texts.push_back(readings.back().text);
    }
    const char* unit = current ? "mA" : "V";
    const std::string refused = ImplausibleReadings(readings, unit);
    // Left out in automatic mode, where a running sequence may have called this and Reset could
    // kill its timer.
    if (autoMode_ == 0) Reset();
    if (!refused.empty()) {
        events_.Refused(unit, texts, refused);
        // The zero point would stay driven otherwise.
        Run(OutputAction{Kind::AqValues, 0, 0});
        // The text is chosen while autoCalibStep_ still tells whether a sequence made the call,
        // since StopWithBox clears it. The zero write is already queued by then, so it does not
        // wait for the user to close the box.
        StopWithBox(autoCalibStep_ != 0 ? "自动校准失败：读数不合理，没有写入校准值"
                                        : "读数不合理，没有写入校准值",
                    refused);
        return;
    }
    // Before rounding, 20.000 mA becomes 5000 counts and 10.000 V becomes 10000.
    const double scale = current ? kCountsPerMa : kCountsPerVolt;
    std::vector<CalibrationEvents::Point> points;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // The value is dereferenced without a test, so this step depends on ImplausibleReadings
        // refusing any text that is not a number.
        points.push_back({values[i].channel, values[i].item, texts[i],
                          devlink::RoundTenths(*ReadingValue(texts[i]) * scale)});
    }
    events_.Writing(unit, points);
    for (const CalibrationEvents::Point& point : points) {
        // The four writes share one tag, those for AQ1 included; the channel is told apart inside
        // the frame.
        context_.engine.Queue(devlink::AqCalibrationValue(context_.link.currentModule->address,
                                                          point.channel, point.item, point.counts),
                              devlink::tag::kAq0Calibration);
    }
    // Queued after the four values, so that the calibration point does not stay on the outputs
    // once they are written.
    Run(OutputAction{Kind::AqValues, 0, 0});
}

void CAutoAdjust::StartSequence(const AutoSequence& sequence) {
    // One box covers both refusals. With no type chosen, selectedType_ is None and differs from
    // the type of a sequence.
    if (SequenceRunning() || selectedType_ != sequence.type) {
        MessageBox("类型不匹配或自动运行未结束！", kCaption, kWarning);
        return;
    }
    (sequence.calibration ? autoCalibStep_ : autoVerifyStep_) = 1;
    // The first tick comes one full period after the press and finds the counter at 1.
    SetTimer(sequence.timer, sequence.periodMs);
}

// In manual mode every tick reads the device; in automatic mode the tick runs its sequence.
void CAutoAdjust::OnTimer(int timerId) {
    if (autoMode_ != 1) {
        link_.ReadInputs(selectedType_);
        return;
    }
    if (const AutoSequence* sequence = FindSequenceByTimer(timerId)) SequenceTick(*sequence);
}

// Each tick does one thing: it presses the button whose step number equals the counter, reads the
// device, or tries to finish. With steps at 1 and 5 and a later end, the tick at 1 presses, those
// at 2, 3 and 4 read, and the tick at 5 presses again.
void CAutoAdjust::SequenceTick(const AutoSequence& sequence) {
    int& counter = sequence.calibration ? autoCalibStep_ : autoVerifyStep_;
    for (const AutoSequence::Step& step : sequence.steps) {
        if (step.step == counter) {
            // Counted before the button runs. If the button stops the sequence, its counter must
            // stay 0; counting afterwards would make it 1, a sequence that seems to run with its
            // timer dead.
            ++counter;
            RunStepButton(step.button);
            return;
        }
    }
    // Later ticks arrive here while FinishSequence is still waiting for an answer, and they
    // neither count nor read again.
    if (counter >= sequence.endStep) {
        FinishSequence(sequence, counter);
        return;
    }
    // Counted before the read: a read that cannot be sent stops the sequence (counter 0).
    ++counter;
    // A verification also reads on the tick that reaches endStep, and FinishSequence then waits
    // for that reading. A calibration skips the read on that tick.
    if (!sequence.calibration || counter < sequence.endStep) link_.ReadInputs(selectedType_);
    // A read that stopped the sequence has left the counter at 0, below endStep, so no end is
    // announced after a failure.
    if (counter >= sequence.endStep) FinishSequence(sequence, counter);
}

// The end is not shown while the module still owes an answer to a write of the sequence (the
// calibration points, the outputs), nor while the instrument owes the last reading of a
// verification: the tick comes again, and a failed answer stops the sequence with its message
// instead.
void CAutoAdjust::FinishSequence(const AutoSequence& sequence, int& counter) {
    if (context_.link.awaitingReply || !context_.link.queue.Empty()) return;
    if (!sequence.calibration && link_.Busy()) return;
    KillTimer(sequence.timer);
    // The reference points at the member itself, so SequenceRunning() is already false, for this
    // sequence, when the result is shown.
    counter = 0;
    if (sequence.calibration) {
        ShowInformation(std::string(sequence.endText));
    } else {
        ShowVerdict(sequence);
    }
}

// One verdict per output, so that nobody has to read the colours one by one; the main window's
// status line keeps it after the dialog has closed.
void CAutoAdjust::ShowVerdict(const AutoSequence& sequence) {
    // The judgement uses the texts now standing in the edits, so it agrees with what the dialog
    // shows.
    const std::array<OutputVerification, 2> outputs =
        Verifications(sequence.type, [this](int edit) { return Text(edit); });
    const std::string text = std::string(sequence.endText) + "：" + VerificationVerdict(outputs);
    // Keyed by the end text: repeating a sequence replaces its own verdict and leaves those under
    // other texts.
    results_.verdicts[std::string(sequence.endText)] = text;
    events_.Verified(sequence.type, outputs);
    ShowInformation(text);
    context_.fields.status = text;
    context_.window.SetText(app::id::kStatusLine, text);
}

// The two write buttons are not toggles and are tested first. An id that is neither does nothing,
// and the sequence simply goes on.
void CAutoAdjust::RunStepButton(int button) {
    if (button == id::kMaWriteZeroFull || button == id::kVWriteZeroFull) {
        WriteZeroFull(button == id::kMaWriteZeroFull);
    } else if (const ManualToggle* toggle = FindToggle(button)) {
        PressToggle(*toggle);
    }
}

void CAutoAdjust::Run(const OutputAction& action) {
    // With no current module neither the output image nor the queue is touched.
    if (!context_.link.currentModule) return;
    app::CModuleIO& image = context_.link.moduleState.io;
    const std::uint8_t address = context_.link.currentModule->address;
    switch (action.kind) {
        case Kind::None:
            return;
        // The first value is the point number, sent to both channels in a frame and with a tag of
        // its own.
        case Kind::CalibrationPoint: {
            const auto point = static_cast<std::uint8_t>(action.first);
            context_.engine.Queue(devlink::AqPointOutput(address, 0, point),
                                  devlink::tag::kAq0Point);
            context_.engine.Queue(devlink::AqPointOutput(address, 1, point),
                                  devlink::tag::kAq1Point);
            return;
        }
        // Both outputs get the first value and the second is not used. The switched outputs are
        // sent as zero in the same frame.
        case Kind::AqValues:
            image.aq0Value = action.first;
            image.aq1Value = action.first;
            context_.engine.Queue(
                devlink::OutputImageWrite(address, 0, 0, image.aq0Value, image.aq1Value),
                devlink::tag::kOutputWrite);
            return;
        // Here the two values differ in meaning: the first goes to outputs0 and the second to
        // outputs1, while both AQ values are sent as zero.
        case Kind::DqLevels:
            image.outputs0 = action.first;
            image.outputs1 = action.second;
            context_.engine.Queue(
                devlink::OutputImageWrite(address, image.outputs0, image.outputs1, 0, 0),
                devlink::tag::kOutputWrite);
            return;
    }
}

kit::LResult CAutoAdjust::OnCalibReply(kit::WParam, kit::LParam) {
    // Byte 1 is the function byte. Answers with a value not listed here change nothing.
    switch (context_.link.rxBuffer[1]) {
        case 0x02:
            // Just the first rxLength bytes are passed on, since the buffer is not cut to the
            // length of the answer.
            events_.OnAnswer(std::span(context_.link.rxBuffer)
                                 .first(static_cast<std::size_t>(context_.link.rxLength)));
            ShowInformation("输出或写零点满度成功");
            break;
        case 0x10:
            ShowInformation("写AQ,DQ成功");
            break;
        case 0x7F:
            ParameterBlockReply();
            break;
        case kErrorBit | kCalibrationWrite:
        case kErrorBit | kOutputWrite:
            ErrorAnswer();
            break;
        default:
            break;
    }
    return 0;
}

// The module refused a point, a calibration value or an output: nothing built on it may go on.
// As after a time-out, the type has to be chosen again.
void CAutoAdjust::ErrorAnswer() {
    const auto& rx = context_.link.rxBuffer;
    char codes[48];
    // A refused calibration write starts with 0x82, followed by the next byte of the answer in the
    // same form.
    std::snprintf(codes, sizeof codes, "0x%02X, 0x%02X", static_cast<unsigned>(rx[1]),
                  static_cast<unsigned>(rx[2]));
    // Cleared before the box opens: its message loop can still deliver a late reading, and
    // ShowReadings drops readings while the type is None.
    selectedType_ = OutputType::None;
    const std::string text = std::string("模块拒绝了校准或输出的写入（错误应答 ") + codes +
                             "），运行已停止。请检查模块，重新设置类型后再试。";
    events_.OnFailure(text);
    StopWithBox("模块返回错误应答，已停止", text);
}

// The block counts only when its mode byte agrees with the chosen type: 0x03 for current, 0x33 for
// voltage, 0x00 for switched. On a mismatch item stays -1, and neither the points nor the type
// lists change.
void CAutoAdjust::ParameterBlockReply() {
    const std::uint8_t flags = context_.link.rxBuffer[kAqFlagsAt];
    int item = -1;
    if (selectedType_ == OutputType::Current && flags == 0x03) {
        item = kCurrentItem;
        ShowPoints({id::kMaZero0, id::kMaFull0, id::kMaZero1, id::kMaFull1}, kCountsPerMa);
    } else if (selectedType_ == OutputType::Voltage && flags == 0x33) {
        item = kVoltageItem;
        ShowPoints({id::kVZero0, id::kVFull0, id::kVZero1, id::kVFull1}, kCountsPerVolt);
    } else if (selectedType_ == OutputType::Switched && flags == 0x00) {
        // No points are shown for this type; only the two lists are set.
        item = kSwitchedItem;
    }
    if (item < 0) return;
    Select(id::kAq0Type, item);
    Select(id::kAq1Type, item);
}

// The four points of the reply are little-endian words: AQ0 zero, AQ0 full, AQ1 zero, AQ1 full.
void CAutoAdjust::ShowPoints(const std::array<int, 4>& edits, double divisor) {
    const auto& rx = context_.link.rxBuffer;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Two bytes per point: the third one, AQ1 zero, starts at 22 + 2 * 2 = 26.
        const std::size_t at = kPointsAt + 2 * i;
        // Low byte first: 0x88 followed by 0x13 gives 0x1388, which is 5000, and divided by 250
        // that shows as 20.000 mA.
        const auto word = static_cast<unsigned>(rx[at] | (rx[at + 1] << 8));
        SetText(edits[i], module::FixedDecimals(word / divisor, 3));
    }
}

// The colour comes from the id and the present text, so nothing has to be remembered when a
// reading changes. A control judged White takes the colour after the switch.
std::optional<kit::Colour> CAutoAdjust::ControlColour(const kit::Control& control) const {
    switch (ColourOf(control.id, control.text)) {
        case BandColour::Green:
            return kit::Colour{0, 255, 0};
        case BandColour::Red:
            return kit::Colour{255, 0, 0};
        case BandColour::White:
            break;
    }
    return kit::Colour{255, 255, 255};
}

void CAutoAdjust::ShowInformation(const std::string& text) {
    // Kept even without a window, because OnInitDialog shows this text at the next opening.
    information_ = text;
    if (HasWindow()) SetText(id::kInformation, text);
}

void CAutoAdjust::ShowReadings(const std::array<std::string, 2>& readings) {
    // A reading may arrive after the dialog has closed or a failure has cleared the type; it is
    // then dropped.
    if (!HasWindow() || selectedType_ == OutputType::None) return;
    // Applies to a reading that comes in automatic mode with no sequence running, and replaces the
    // message shown before it.
    if (!SequenceRunning() && autoMode_ == 1) ShowInformation(IdleReadingText(selectedType_));
    const std::optional<EditPair> edits = ReadingEdits(selectedType_, displayStep_);
    // Some combinations of type and step may have no edits, and then the reading is neither shown
    // nor kept.
    if (!edits) return;
    SetText(edits->aq0, readings[0]);
    SetText(edits->aq1, readings[1]);
    for (const ResultPair& pair : kResults) {
        // The edits already have the texts; this keeps the pair for later openings if it belongs
        // to a verification.
        if (pair.aq0 == edits->aq0) results_.*pair.member = readings;
    }
}

void CAutoAdjust::OnModuleTimeout() {
    // Only the module's time-out is passed to events_ here; the rest is shared with a time-out of
    // the measuring device.
    events_.OnFailure(kTimeoutText);
    OnMeterTimeout();
}

// The toggles keep their labels: the next press of one still reading "停止" stops it.
void CAutoAdjust::OnMeterTimeout() {
    ShowInformation(kTimeoutText);
    StopEverything();
    // StartSequence refuses to run until a type button has been confirmed again.
    selectedType_ = OutputType::None;
}

void CAutoAdjust::OnMeterAddressInvalid(const std::string& problem) {
    // The request was given up before sending, so no time-out would follow to end the sequence; it
    // has to be stopped here.
    StopWithBox("测量设备地址无效，已停止", problem);
}

}  // namespace calibration
