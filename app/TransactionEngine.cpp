#include "app/TransactionEngine.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/MainWindowIds.h"
#include "app/SettingsFile.h"
#include "kit/Host.h"
#include "link/Frames.h"
#include "link/Reply.h"
#include "link/ReplyLength.h"
#include "link/Tags.h"
#include "platform/Log.h"
#include "widgets/TextProgressCtrl.h"

namespace app {
namespace {

constexpr int kPcBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kBaud9600Index = 3;
constexpr int kBaud115200Index = 7;
constexpr int kWriteBufferSize = 1024;
constexpr unsigned kPortRetryMs = 1000;
constexpr const char* kReadBackFailed = "回读参数失败";
constexpr int kWorkflowFailed = 255;  // the production chain stopped on a failure

}  // namespace

TransactionEngine::TransactionEngine(kit::Dialog& window, MainFields& fields, LinkState& state,
                                     AppSettings& settings, devlink::SerialLink& port)
    : window_(window), fields_(fields), state_(state), settings_(settings), port_(port) {}

void TransactionEngine::Call(const std::function<void()>& hook) {
    if (hook) hook();
}

void TransactionEngine::Queue(std::span<const std::uint8_t> frame, int tag) {
    state_.queue.Add(frame, tag);
    WakeSendTimer();
}

void TransactionEngine::SetStatus(const char* text) {
    // Shown at once: a transfer into the fields before the next showing must not lose it.
    fields_.status = text;
    window_.SetText(id::kStatusLine, text);
}

std::span<const std::uint8_t> TransactionEngine::Reply() const {
    return std::span(state_.rxBuffer).first(static_cast<std::size_t>(state_.rxLength));
}

void TransactionEngine::OpenLink() {
    if (!OpenPortAndPoll()) ReportOpenFailure();
}

bool TransactionEngine::OpenPortAndPoll() {
    state_.deviceVersionCheckPending = true;
    window_.UpdateDataSilently();
    Call(hooks_.linkOpening);
    const std::string portName = window_.SelectedText(id::kPortList);
    const int port = LeadingInteger(portName.size() > 3 ? portName.substr(3) : std::string{});
    const int baudIndex = window_.Selection(id::kPcBaudList);
    devlink::LineSettings line;
    line.baud = baudIndex >= 0 ? kPcBauds[baudIndex] : kPcBauds[kBaud9600Index];
    traffic_.SetLine(port, line.baud);
    if (!port_.OpenPort(window_, port, line, devlink::EV_RXCHAR, kWriteBufferSize)) {
        traffic_.Event("打开串口失败: " + port_.LastOpenFailure().reason, 0);
        return false;
    }
    traffic_.Event("打开串口", 0);
    port_.StartReader();
    state_.pollAddress = fields_.setEnd != 0 ? 0 : 1;
    window_.SetTimer(timer::kIdentifyPoll, 700);
    window_.Enable(id::kSetEnd, false);
    window_.SetTimer(timer::kSend, 10);
    return true;
}

void TransactionEngine::ReportOpenFailure() {
    const devlink::OpenFailure failure = port_.LastOpenFailure();
    if (!failure.reason.empty()) {
        // On Linux a serial device belongs to the group dialout; the fix is the user's.
        const std::string status =
            failure.accessDenied
                ? "打开串口失败：" + failure.reason +
                      "。没有访问串口的权限：请把用户加入 dialout 组（sudo usermod -aG dialout "
                      "用户名），重新登录后再试"
                : "打开串口失败：" + failure.reason;
        platform::Log("link", status);
        fields_.status = status;
        window_.SetText(id::kStatusLine, status);
    }
    window_.MessageBox("打开串口失败！");
}

void TransactionEngine::StopLink() {
    window_.KillTimer(timer::kIdentifyPoll);
    window_.KillTimer(timer::kIoPoll);
    window_.KillTimer(timer::kSend);
    sendTimerResting_ = false;
    window_.Enable(id::kSetEnd, true);
    for (int button :
         {id::kReadParameters, id::kInitialise, id::kModifyParameters, id::kSlaveConfig}) {
        window_.Enable(button, false);
    }
}

void TransactionEngine::StartWithSelectedModule() {
    if (!window_.UpdateData(true)) return;
    const int selected = window_.Selection(id::kModuleNames);
    if (selected < 0 || selected >= static_cast<int>(state_.modules.size())) {
        window_.MessageBox("没有选定模块！");
        return;
    }
    window_.Enable(id::kSetEnd, false);
    state_.commCount = 0;
    state_.errorCount = 0;
    fields_.commCount = std::to_string(state_.commCount);
    fields_.errorCount = std::to_string(state_.errorCount);
    const CModule chosen = state_.modules[static_cast<std::size_t>(selected)];
    // Another identify answer of the module selected already changes nothing it was read from.
    if (!state_.currentModule || state_.currentModule->address != chosen.address) {
        ++state_.selectionCount;
    }
    state_.currentModule = chosen;
    // The module selected may be another unit: no text has supplied its calibration points.
    state_.moduleState.suppliedAqPoints = {};
    if (fields_.setEnd != 0) {
        for (int button :
             {id::kReadParameters, id::kModifyParameters, id::kSlaveConfig, id::kInitialise}) {
            window_.Enable(button, true);
        }
        const std::uint8_t address = state_.currentModule->address;
        Queue(devlink::ParameterRead(address), devlink::tag::kParameterRead);
        Queue(devlink::DeviceVersionRead(address), devlink::tag::kDeviceVersion);
        Queue(devlink::ClockRead(address), devlink::tag::kClockRead);
    }
    window_.SetTimer(timer::kIoPoll, 300);
    window_.Enable(id::kSetEnd, true);
    window_.SetTimer(timer::kSend, 10);
    window_.UpdateData(false);
}

void TransactionEngine::IdentifyPoll() {
    Queue(devlink::IdentifyPoll(static_cast<std::uint8_t>(state_.pollAddress & 0xFF)),
          devlink::tag::kIdentify);
    if (fields_.setEnd == 0) ++state_.pollAddress;
}

void TransactionEngine::IoPoll() {
    if (!state_.currentModule || state_.chainStepPending) return;
    Queue(devlink::IoPoll(state_.currentModule->address), devlink::tag::kIoPoll);
}

// With nothing queued a tick would only transfer the controls into the fields, a hundred times
// a second. The timer rests instead until a request is queued or a control changes (the
// transfer then follows as before); a field holding text keeps it ticking, doing nothing.
void TransactionEngine::SendStep() {
    if (!window_.UpdateDataSilently()) return;
    if (state_.queue.Empty()) {
        window_.KillTimer(timer::kSend);
        sendTimerResting_ = true;
        return;
    }
    const devlink::CRealData& head = state_.queue.Head();
    if (HandleMarker(head.tag)) return;
    ShowBeforeSending(head.tag);
    Send(head);
}

void TransactionEngine::WakeSendTimer() {
    if (!sendTimerResting_) return;
    sendTimerResting_ = false;
    window_.SetTimer(timer::kSend, 10);
}

bool TransactionEngine::HandleMarker(int tag) {
    switch (tag) {
        case devlink::tag::kMarkerFast:
            state_.queue.RemoveHead();
            window_.Select(id::kPcBaudList, kBaud115200Index);
            port_.SetReadMode(devlink::ReadMode::Fast);
            OpenLink();
            window_.host().Pause(50);
            return true;
        case devlink::tag::kMarkerFinish:
            state_.queue.RemoveHead();
            window_.Select(id::kPcBaudList, kBaud9600Index);
            port_.SetReadMode(devlink::ReadMode::Normal);
            OpenLink();
            window_.host().Pause(50);
            Call(hooks_.finishDownload);
            return true;
        case devlink::tag::kMarkerClearTag:
            state_.queue.RemoveHead();
            state_.currentTag = 0;
            window_.SetTimer(timer::kSend, 10);
            return true;
        default:
            return false;
    }
}

void TransactionEngine::ShowBeforeSending(int tag) {
    switch (tag) {
        case devlink::tag::kEnterDownload:
        case devlink::tag::kPacketCount:
        case devlink::tag::kProgramPacket:
            if (hooks_.downloadStep) hooks_.downloadStep(tag);
            break;
        case devlink::tag::kRamTest:
            state_.pendingOperation = devlink::tag::kRamTest;
            break;
        case devlink::tag::kHardwareVersionRead:
            window_.SetText(id::kUpgradeStatus, "读取硬件版号");
            break;
        case devlink::tag::kHardwareVersionWrite:
            window_.SetText(id::kUpgradeStatus, "写硬件版号");
            break;
        default:
            break;
    }
}

void TransactionEngine::Send(const devlink::CRealData& head) {
    window_.KillTimer(timer::kSend);
    const std::size_t length = std::min(head.data.size(), state_.frameBuffer.size());
    std::copy_n(head.data.begin(), length, state_.frameBuffer.begin());
    state_.currentLength = static_cast<int>(length);
    state_.currentTag = head.tag;
    const auto frame = std::span(state_.frameBuffer).first(length);
    port_.ExpectReply(devlink::ExpectedReplyLength(frame));
    port_.QueueWrite(frame);
    traffic_.Sent(frame, head.tag);
    std::copy(frame.begin(), frame.end(), state_.lastSent.begin());
    state_.lastSentLength = state_.currentLength;
    state_.lastSentTag = head.tag;
    state_.awaitingReply = true;
    state_.queue.RemoveHead();
    ++state_.commCount;
    fields_.commCount = std::to_string(state_.commCount);
    fields_.sentFrame = devlink::HexText(frame);
    window_.UpdateData(false);
    window_.SetTimer(timer::kReplyTimeout,
                     devlink::ReplyTimeoutMs(state_.currentTag, state_.pendingOperation));
}

kit::LResult TransactionEngine::OnPortData(kit::WParam w, kit::LParam l) {
    const std::unique_ptr<devlink::PortBlock> block(reinterpret_cast<devlink::PortBlock*>(w));
    if (!block) return 0;
    const auto received = std::span(*block).first(
        static_cast<std::size_t>(std::clamp<kit::LParam>(l, 0, devlink::kBlockSize)));
    // The frame carries no CRC: only the answer to the hardware-version read is taken as one,
    // not any block that happens to begin 55 ?? 15.
    if (devlink::IsHardwareVersionFrame(received) &&
        state_.lastSentTag == devlink::tag::kHardwareVersionRead) {
        window_.KillTimer(timer::kHardwareVersionPoll);
        fields_.hardwareVersion = devlink::HardwareVersionText(received);
        window_.UpdateData(false);
    }
    window_.KillTimer(timer::kReplyTimeout);
    window_.UpdateDataSilently();
    std::copy(received.begin(), received.end(), state_.rxBuffer.begin());
    state_.rxLength = static_cast<int>(received.size());
    traffic_.Received(received, state_.currentTag);
    fields_.receivedFrame = devlink::HexText(received);
    window_.UpdateData(false);
    if (devlink::IsBootLoaderAnswer(received)) {
        state_.awaitingReply = false;
        BootLoaderAnswer();
        return 0;
    }
    const auto inFlight =
        state_.awaitingReply
            ? std::span(state_.lastSent).first(static_cast<std::size_t>(state_.lastSentLength))
            : std::span<const std::uint8_t>{};
    state_.awaitingReply = false;
    const devlink::ReplyCheck check = devlink::CheckReply(received, inFlight);
    if (check == devlink::ReplyCheck::Corrupt) {
        CountCorruptBlock();
        FailOnUnreadReply();
    } else if (check == devlink::ReplyCheck::CrcError) {
        SetStatus("CRC校验错误");
        FailOnUnreadReply();
    } else if (state_.calibrationMode) {
        Call(hooks_.calibrationReply);
        SendNext();
        return 0;
    } else {
        Dispatch();
    }
    window_.UpdateData(false);
    SendNext();
    return 0;
}

// After an answer a waiting request goes at once: the driver keeps the line's silence between
// the answer and it. The send timer runs as after every answer, for a request that cannot go
// yet (a field holding text) and to come to rest once the queue is empty.
void TransactionEngine::SendNext() {
    window_.SetTimer(timer::kSend, 10);
    if (!state_.queue.Empty()) SendStep();
}

// A multi-step operation ends on a reply that failed its check as on a time-out: going on would
// build on an answer nobody could read (a download would go on to report success over
// packets the module may not have taken, a parameter sequence would wait for good, a
// calibration would report its end over points the module may not hold).
void TransactionEngine::FailOnUnreadReply() {
    if (DownloadRequestInFlight()) {
        UpgradeTimedOut();
        state_.currentTag = 0;
        return;
    }
    FailPendingOperation(RequestFailure::Unreadable);
    if (state_.calibrationMode) Call(hooks_.calibrationTimeout);
}

// The operation `pendingOperation` names failed: its message, and it is over. The read-back
// ends too, since a later parameter answer would otherwise resume it and write its modes. A
// feature waiting for answers of its own hears of the failure through requestFailed.
void TransactionEngine::FailPendingOperation(RequestFailure why) {
    const int pending = state_.pendingOperation;
    if (pending >= 30005 && pending <= 30007) {
        window_.MessageBox("全部写入失败");
    } else if (pending >= 30002 && pending <= 30004) {
        window_.MessageBox(kReadBackFailed);
    }
    state_.pendingOperation = 0;
    Call(hooks_.requestFailed);
    if (hooks_.propertyFailed) hooks_.propertyFailed(why);
}

// Noise on the line, or a block that answers nothing asked: an error like a time-out, shown in
// the counter and the status line, never a box.
void TransactionEngine::CountCorruptBlock() {
    ++state_.errorCount;
    fields_.errorCount = std::to_string(state_.errorCount);
    SetStatus("CRC校验错误");
}

void TransactionEngine::BootLoaderAnswer() {
    // The module runs its boot loader and has no user program; nothing more is sent until a
    // download or another operation starts the send timer again.
    ShowBootVersion(state_.rxBuffer[3]);
    // Between the production chain's downloads (states 4, 3 and 2) the module is expected to
    // run its boot loader (the in-application programming program answers as one): the status
    // line says so, and no box stops the unattended chain.
    static constexpr const char* kNoProgram = "无用户程序，请升级用户程序";
    if (settings_.workflowState >= 2 && settings_.workflowState <= 4) {
        SetStatus(kNoProgram);
        window_.UpdateData(false);
    } else {
        window_.MessageBox(kNoProgram);
    }
}

void TransactionEngine::ShowBootVersion(std::uint8_t version) {
    state_.bootVersionText = devlink::BootVersionText(version);
    window_.SetText(id::kBootVersion, "Boot version:  " + state_.bootVersionText);
}

void TransactionEngine::AnswerBox(const char* text) {
    window_.MessageBox(text);
}

void TransactionEngine::OnReplyTimeout() {
    window_.KillTimer(timer::kReplyTimeout);
    state_.awaitingReply = false;
    traffic_.Event(
        "超时: " +
            std::to_string(devlink::ReplyTimeoutMs(state_.currentTag, state_.pendingOperation)) +
            " ms 内无应答",
        state_.currentTag);
    if (DownloadRequestInFlight()) {
        UpgradeTimedOut();
        return;
    }
    if (state_.upgradeActive) {
        // The request left unanswered was sent before the download was queued (a module
        // restarting into its boot loader answers nothing): the download has not begun and
        // starts now.
        CountMissingAnswer();
        window_.UpdateData(false);
        window_.SetTimer(timer::kSend, 10);
        return;
    }
    FailPendingOperation(RequestFailure::TimedOut);
    CountMissingAnswer();
    if (state_.LastSentFunction() == devlink::fn::kClearProgram) {
        window_.MessageBox("清除当前指令和运行使能超时!");
    }
    window_.UpdateData(false);
    if (state_.calibrationMode) Call(hooks_.calibrationTimeout);
    if (state_.errorCount < 3) {
        window_.SetTimer(timer::kSend, 10);
    } else {
        DropModule();
    }
}

// A download's request is the one in flight: its loss fails the download. The upgrade flag
// alone is not enough, since a download queued behind another request waits for that one.
bool TransactionEngine::DownloadRequestInFlight() const {
    if (!state_.upgradeActive) return false;
    const int tag = state_.currentTag;
    return tag == devlink::tag::kEnterDownload || tag == devlink::tag::kPacketCount ||
           tag == devlink::tag::kProgramPacket;
}

void TransactionEngine::CountMissingAnswer() {
    ++state_.errorCount;
    fields_.errorCount = std::to_string(state_.errorCount);
    fields_.receivedFrame.clear();
    SetStatus("无返回数据！");
}

void TransactionEngine::UpgradeTimedOut() {
    ResetFailedDownload();
    OpenLink();
    window_.host().Pause(50);
    window_.SetTimer(timer::kSend, 10);
}

// The download failed: says so, and puts queue, line speed, progress and status back.
void TransactionEngine::ResetFailedDownload() {
    window_.MessageBox("升级用户程序失败，请重新升级");
    state_.queue.Clear();
    window_.Select(id::kPcBaudList, kBaud9600Index);
    port_.SetReadMode(devlink::ReadMode::Normal);
    state_.downloadProgress = 0;
    if (auto* bar = window_.CustomAs<widgets::CTextProgressCtrl>(id::kUpgradeProgress)) {
        bar->SetPos(0);
    }
    // The last step's text ("正在下载程序，请等待") would contradict the failure.
    window_.SetText(id::kUpgradeStatus, "");
    state_.upgradeActive = false;
    Call(hooks_.downloadFailed);
}

void TransactionEngine::DropModule() {
    traffic_.Event("连续三次超时, 放弃模块, 重新扫描", state_.currentTag);
    window_.KillTimer(timer::kIoPoll);
    if (hooks_.propertyFailed) hooks_.propertyFailed(RequestFailure::Dropped);
    ForgetModules();
    // Requests still waiting were for the module that stopped answering: each would only
    // time out again and drop the search it restarts.
    state_.queue.Clear();
    port_.SetReadMode(devlink::ReadMode::Normal);
    OpenLink();
}

void TransactionEngine::ForgetModules() {
    state_.modules.clear();
    window_.ClearItems(id::kModuleNames);
    state_.currentModule.reset();
    ++state_.selectionCount;
}

// The driver has shown its box already. Nothing can be sent until the device is back, so what
// was under way ends now with its failure message, and the port is tried again quietly: a box
// per try would pile up while the adapter is out.
kit::LResult TransactionEngine::OnPortGone(kit::WParam, kit::LParam) {
    if (state_.portGone) return 0;
    state_.portGone = true;
    state_.awaitingReply = false;
    window_.KillTimer(timer::kReplyTimeout);
    StopLink();
    AbandonOperations();
    state_.queue.Clear();
    ForgetModules();
    port_.RequestStop();
    SetStatus("串口已断开，正在等待串口恢复");
    window_.UpdateData(false);
    window_.SetTimer(timer::kPortRetry, kPortRetryMs);
    return 0;
}

void TransactionEngine::AbandonOperations() {
    if (state_.upgradeActive) ResetFailedDownload();
    FailPendingOperation(RequestFailure::PortGone);
    // A production chain under way ends as failed, as on any other failure of its steps: idle
    // would let a later download's end go on with the chain as if nothing had happened.
    if (settings_.workflowState != 0) settings_.workflowState = kWorkflowFailed;
    window_.KillTimer(timer::kWorkflowStep);
    state_.chainStepPending = false;
    if (state_.calibrationMode) Call(hooks_.calibrationTimeout);
}

void TransactionEngine::RetryGonePort() {
    if (!state_.portGone) {
        window_.KillTimer(timer::kPortRetry);
        return;
    }
    if (!OpenPortAndPoll()) return;
    state_.portGone = false;
    window_.KillTimer(timer::kPortRetry);
    SetStatus("串口已恢复，正在查找模块");
    window_.UpdateData(false);
}

void TransactionEngine::ForgetGonePort() {
    state_.portGone = false;
    window_.KillTimer(timer::kPortRetry);
}

}  // namespace app
