// Dispatch of an intact reply on its function byte.

#include <algorithm>
#include <string>

#include "app/MainWindowIds.h"
#include "app/TransactionEngine.h"
#include "link/Frames.h"
#include "link/Tags.h"

namespace app {
namespace {

// The name fills bytes 9 to 16 of the identify answer, so the answer needs at least 17 bytes.
constexpr std::size_t kModelNameAt = 9;
constexpr std::size_t kModelNameLength = 8;

// These are the steps FailPendingOperation also knows: 30002 to 30004 belong to the read-back,
// 30005 to 30007 to writing everything.
bool IsParameterWriteSequence(int pending) {
    return pending >= 30002 && pending <= 30007;
}

}  // namespace

// OnPortData calls this only for a reply that passed CheckReply outside calibration mode, and
// sends the next queued request once it returns. Byte 1 picks the case; the hooks read the rest
// from the shared receive buffer.
void TransactionEngine::Dispatch() {
    const auto reply = Reply();
    if (reply.size() < 2) return;
    // Handlers read fixed positions; a reply too short for them is ignored, since the
    // receive buffer behind its end still holds bytes of older replies.
    const bool hasByte2 = reply.size() >= 3;
    switch (reply[1]) {
        case devlink::fn::kAqPoint:
            Call(hooks_.writeAllStep);
            break;
        case devlink::fn::kReadRegisters:
            DispatchRegisters();
            break;
        case devlink::fn::kIdentify:
            IdentifyAnswer();
            // Asked after every identify answer, whether or not it selected a module.
            Queue(devlink::BootVersionRead(), devlink::tag::kParameterRead);
            break;
        case devlink::fn::kClockWrite:
            AnswerBox("实时时钟初始化成功!");
            break;
        case devlink::fn::kClockRead:
            Call(hooks_.clockAnswer);
            break;
        case devlink::fn::kSlave:
            Call(hooks_.slaveReply);
            break;
        case devlink::fn::kParameterWrite:
            SetStatus("设置模块参数成功！");
            // Steps of a longer operation report in the status line only, since a box would
            // interrupt the sequence at each answer: with 30005 pending no box appears, with 0 it
            // does.
            if (state_.pendingOperation != devlink::tag::kZigbee &&
                !IsParameterWriteSequence(state_.pendingOperation)) {
                AnswerBox("设置模块参数成功！");
            }
            Call(hooks_.parameterWritten);
            break;
        case devlink::fn::kParameterRead:
            Call(hooks_.parameterBlock);
            break;
        case devlink::fn::kRamTest:
            // Cleared before the hook runs, so an operation the hook starts is not wiped out
            // afterwards.
            state_.pendingOperation = 0;
            Call(hooks_.ramTestReply);
            break;
        case devlink::fn::kClearProgram:
            if (hasByte2) {
                AnswerBox(reply[2] == 1 ? "清除当前指令和运行使能成功!"
                                        : "清除当前指令和运行使能失败!");
            }
            break;
        case devlink::fn::kLedBoardDetect:
            if (hasByte2) AnswerBox(reply[2] == 1 ? "灯板自动检测!" : "灯板不自动检测!");
            break;
        case devlink::fn::kBootVersion:
            if (hasByte2) ShowBootVersion(reply[2]);
            break;
        case devlink::fn::kRestoreDefaults:
            // The hook still sees state 5; the reset follows it, so a state set inside the hook
            // would be overwritten with 0.
            if (settings_.workflowState == 5) {
                Call(hooks_.restoredInWorkflow);
                settings_.workflowState = 0;
            } else {
                AnswerBox("恢复默认参数成功");
            }
            break;
        case devlink::fn::kSaveParameters:
            AnswerBox("保存系统参数成功");
            break;
        case devlink::fn::kRestoreParameters:
            AnswerBox("恢复选中参数成功");
            break;
        case devlink::fn::kZigbeeTest:
        case devlink::fn::kZigbeeRead:
        case devlink::fn::kZigbeeWrite:
            Call(hooks_.zigbeeReply);
            break;
        case devlink::fn::kRedundancyRead:
        case devlink::fn::kRedundancyWrite:
        case devlink::fn::kRetentionRead:
        case devlink::fn::kRetentionWrite:
        case devlink::fn::kControlRead:
        case devlink::fn::kControlWrite:
            Call(hooks_.propertyReply);
            break;
        default:
            // Whatever answers a page's request is the page's to judge (an odd answer to a
            // write must not pass for no answer at all).
            if (devlink::IsPropertyFunction(state_.LastSentFunction())) Call(hooks_.propertyReply);
            break;
    }
}

// The function byte is the same for both register reads, so the tag of the last request sent
// decides which one was answered. Under another tag the reply is dropped.
void TransactionEngine::DispatchRegisters() {
    if (state_.lastSentTag == devlink::tag::kIoPoll) {
        Call(hooks_.ioImage);
    } else if (state_.lastSentTag == devlink::tag::kDeviceVersion) {
        Call(hooks_.deviceVersion);
    }
}

// Each early return here comes before StopLink, so the identify timer keeps running and the search
// goes on.
void TransactionEngine::IdentifyAnswer() {
    if (!window_.UpdateDataSilently()) return;
    const auto reply = Reply();
    if (reply.size() < kModelNameAt + kModelNameLength) return;
    std::string name(reply.begin() + kModelNameAt, reply.begin() + kModelNameAt + kModelNameLength);
    if (name == "MXLW6100") {
        state_.moduleKind = 1;
        for (int hidden : {id::kOutputLedQ17, id::kOutputLedQ18, id::kOutputLedQ19,
                           id::kOutputLedQ20, id::kOutputButtonAq1, id::kOutputButtonQ18,
                           id::kOutputButtonQ19, id::kOutputButtonQ20}) {
            window_.Show(hidden, false);
        }
    } else if (name == " RAZ6100") {
        // The leading space pads seven letters to the fixed eight bytes; the list shows the name
        // without it.
        name = "RAZ6100";
        state_.moduleKind = 0;
        // Relies on the four LED ids and the four label ids being consecutive.
        for (int i = 0; i < 4; ++i) {
            window_.Show(id::kInputLedI20 + i, false);
            window_.Show(id::kInputLabelI20 + i, false);
        }
    } else {
        return;
    }
    SetStatus("扫描返回成功！");
    // A second identify poll may have gone out before the first answer came: its answer finds
    // the module listed already.
    if (std::ranges::none_of(state_.modules,
                             [&](const CModule& m) { return m.address == reply[0]; })) {
        // StartWithSelectedModule uses the list selection as an index into `modules`, so both must
        // grow together and in the same order.
        state_.modules.push_back({reply[0]});
        window_.AddItem(id::kModuleNames, name);
    }
    // With a second module listed, the existing selection stays as it is.
    if (state_.modules.size() == 1) window_.Select(id::kModuleNames, 0);
    // Must come before StartWithSelectedModule: it kills the I/O poll and send timers that call
    // starts, and disables the buttons it may enable.
    StopLink();
    StartWithSelectedModule();
    window_.UpdateData(false);
}

}  // namespace app
