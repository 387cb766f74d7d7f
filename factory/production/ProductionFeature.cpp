#include "factory/production/ProductionFeature.h"

#include <span>

#include "app/MainWindowIds.h"
#include "app/UnitEventNames.h"
#include "factory/production/ParameterDownloads.h"
#include "factory/production/ProductionBoxes.h"
#include "factory/production/UpgradeDecision.h"
#include "kit/Host.h"
#include "link/Tags.h"
#include "module/maintenance/CommandSupport.h"
#include "upgrade/WorkflowSteps.h"

namespace factory {

namespace events = app::events;
namespace {

namespace workflow = upgrade::workflow;

bool InDownloadStep(int state) {
    return state == workflow::kIapDownload || state == workflow::kBootImageDownload ||
           state == workflow::kProgramDownload;
}

}  // namespace

ProductionFeature::ProductionFeature(app::MainContext& context)
    : context_(context), events_(context), order_(context) {
    app::EngineHooks& hooks = context_.engine.hooks();
    hooks.unitEvent = [this](const char* step, const char* outcome, const std::string& detail) {
        events_.Add(step, outcome, detail);
    };
    hooks.downloadStep = [this, showStep = std::move(hooks.downloadStep)](int tag) {
        if (showStep) showStep(tag);
        OnDownloadStep(tag);
    };
    // After the boot image the box asks for a power cycle: its start and its answer are told.
    hooks.finishDownload = [this, finish = std::move(hooks.finishDownload)] {
        OnDownloadFinished();
        const bool powerCycle = context_.settings.workflowState == workflow::kBootImageDownload;
        if (powerCycle) {
            app::TellUnitEvent(context_, events::kPowerCycle, events::kStarted,
                               upgrade::kPowerCycleText);
        }
        if (finish) finish();
        if (powerCycle) app::TellUnitEvent(context_, events::kPowerCycle, events::kDone, {});
    };
    hooks.startFileDownload = [this](const std::string& path) { OnBootImageStep(path); };
    hooks.downloadOrderedImage = [this] { DownloadOrderedImage(context_); };
    // Each write reads the block back, and each answer puts the module's values into the
    // fields. Downloads that overlap therefore undo each other: the final tuning starts once
    // the restored block has been read, the order once the final tuning's write-all sequence
    // has ended (at once when there is none to wait for).
    hooks.restoredInWorkflow = [this] {
        app::TellUnitEvent(context_, events::kRestore, events::kDone, {});
        step_ = Pending::FinalTuning;
        // The restore's own read is dropped as a duplicate when an equal read was in flight as
        // the restore was queued; asked for again, it is dropped unless it is missing.
        if (const auto& module = context_.link.currentModule) {
            module::QueueParameterRead(context_, module->address);
        }
    };
    hooks.parameterBlock = [this, showBlock = std::move(hooks.parameterBlock)] {
        if (showBlock) showBlock();
        if (step_ != Pending::FinalTuning) return;
        step_ = Pending::Order;
        // No write-all running (no final-tuning text, or points it refused): the order comes
        // at once.
        DownloadFinalTuning(context_, [this](bool started) {
            finalTuning_ = started;
            if (!started) OnWriteAllDone();
        });
    };
    hooks.writeAllDone = [this] { OnWriteAllDone(); };
    hooks.downloadFailed = [this] { OnDownloadFailed(); };
    hooks.requestFailed = [this, previous = std::move(hooks.requestFailed)] {
        if (previous) previous();
        order_.OnRequestFailed();
        OnRequestFailed();
    };
    hooks.parameterWritten = [this] { order_.OnBlockWritten(); };
    hooks.writeAllStep = [this, storePoint = std::move(hooks.writeAllStep)] {
        const app::LinkState& link = context_.link;
        const auto reply = std::span(link.rxBuffer).first(static_cast<std::size_t>(link.rxLength));
        // Before the store's pause: the order's last answer is told at once.
        order_.OnPointWritten(reply);
        if (storePoint) storePoint();
    };
}

std::vector<app::CommandHandler> ProductionFeature::Handlers() {
    return {
        {kit::Notify::Command, app::id::kDownloadOrder, [this] { OnDownloadOrder(); }},
        {kit::Notify::Command, app::id::kDownloadFinalTuning,
         [this] {
             DownloadFinalTuning(context_, [this](bool started) { finalTuning_ = started; });
         }},
    };
}

// From the first download of the chain to the start of the order's write; a chain that
// failed runs no more.
const char* ProductionFeature::RunningOperation() const {
    const int state = context_.settings.workflowState;
    if (step_ != Pending::Nothing || InDownloadStep(state) ||
        state == workflow::kRestoringDefaults) {
        return "执行生产流程";
    }
    return nullptr;
}

void ProductionFeature::OnWriteAllDone() {
    if (finalTuning_) {
        finalTuning_ = false;
        app::TellUnitEvent(context_, events::kFinalTuning, events::kDone, {});
    }
    if (step_ != Pending::Order) return;
    step_ = Pending::Nothing;
    order_.Start();
}

// The order download starts a new unit: no reading of the one before may reach its record.
void ProductionFeature::OnDownloadOrder() {
    step_ = Pending::Nothing;
    finalTuning_ = false;
    if (context_.verification != nullptr) context_.verification->Forget();
    app::TellUnitEvent(context_, events::kChain, events::kStarted,
                       "order image=" + context_.order.imageFileName + " version=" +
                           context_.order.imageVersion + " boot=" + context_.order.bootVersion);
    if (CheckImageVersion(context_)) order_.Start();
}

void ProductionFeature::OnBootImageStep(const std::string& path) {
    upgrade::ShowWorkflowStep(context_, "自动升级：下载Boot程序 " + path);
    context_.settings.workflowState =
        StartFileDownload(context_, path) ? workflow::kBootImageDownload : workflow::kFailed;
}

// A download of the chain that fails leaves the module somewhere on the way: the chain ends
// there, so that no later download continues it unasked.
void ProductionFeature::OnDownloadFailed() {
    if (!InDownloadStep(context_.settings.workflowState)) return;
    context_.settings.workflowState = workflow::kFailed;
    const std::string text = "自动升级已停止：下载失败，请检查模块后重新下载订单参数";
    upgrade::ShowWorkflowStep(context_, text);
    app::TellUnitEvent(context_, events::kDownload, events::kFailed,
                       text + " first-packet=" + firstPacket_ + " last-packet=" + lastPacket_);
    firstPacket_.clear();
    lastPacket_.clear();
}

void ProductionFeature::OnDownloadStep(int tag) {
    if (tag != devlink::tag::kProgramPacket || !InDownloadStep(context_.settings.workflowState))
        return;
    lastPacket_ = EventTime(context_.window.host().LocalNow());
    if (firstPacket_.empty()) firstPacket_ = lastPacket_;
}

// The chain's download has sent its last request: written before the chain's next step.
void ProductionFeature::OnDownloadFinished() {
    if (!InDownloadStep(context_.settings.workflowState)) return;
    app::TellUnitEvent(context_, events::kDownload, events::kDone,
                       "first-packet=" + firstPacket_ + " last-packet=" + lastPacket_);
    firstPacket_.clear();
    lastPacket_.clear();
}

// After the last download the chain waits for the restore's answer, the restored block and the
// final tuning's write-all. A request failing meanwhile means the module did not take one of
// them: the chain ends there, so that no later answer, read or write-all goes on with it unasked
// (the restore button would also skip its question in state 5). The engine's status text
// follows the failure, so the restore's failure is told in a box; a failed final tuning has
// shown its own.
void ProductionFeature::OnRequestFailed() {
    const bool finalTuning = finalTuning_ || step_ == Pending::Order;
    finalTuning_ = false;
    if (finalTuning) {
        app::TellUnitEvent(context_, events::kFinalTuning, events::kFailed, context_.fields.status);
    }
    const bool restoring = context_.settings.workflowState == workflow::kRestoringDefaults;
    if (!restoring && step_ == Pending::Nothing) return;
    step_ = Pending::Nothing;
    context_.settings.workflowState = workflow::kFailed;
    if (finalTuning) return;
    const std::string text = "自动升级已停止：恢复默认参数失败，请检查模块后重新下载订单参数";
    NoticeBox(context_, text);
    app::TellUnitEvent(context_, events::kRestore, events::kFailed, text);
}

}  // namespace factory
