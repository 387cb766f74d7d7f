#include "factory/production/OrderDownload.h"

#include "app/UnitEventNames.h"
#include "factory/production/ProductionBoxes.h"
#include "factory/texts/ParameterApply.h"
#include "factory/texts/ParameterReaders.h"
#include "kit/Host.h"
#include "link/Frames.h"
#include "module/io/AqCalibration.h"
#include "upgrade/WorkflowSteps.h"

namespace factory {
namespace {

constexpr const char* kBlockStep = "写模块参数";

// The answer to a calibration point write echoes the request: byte 3 the channel, byte 5 the
// item; then the CRC.
constexpr std::size_t kPointAnswerLength = 6 + 2;

struct PointWrite {
    AqEntry voltage;
    AqEntry current;
    std::uint8_t item;
    const char* step;  // after the channel digit
};
constexpr PointWrite kPointWrites[] = {
    {AqEntry::VoltageZero, AqEntry::CurrentZero, devlink::kAqZeroValue, "路AQ零点"},
    {AqEntry::VoltageFull, AqEntry::CurrentFull, devlink::kAqFullValue, "路AQ满度"},
};

}  // namespace

OrderDownload::OrderDownload(app::MainContext& context) : context_(context) {}

// The order is read with the order names only: read in the file names of a project file, its
// port items would name the other port.
void OrderDownload::Start() {
    waiting_.clear();
    app::TellUnitEvent(context_, app::events::kOrder, app::events::kStarted, {});
    upgrade::ShowWorkflowStep(context_, "下载订单参数");
    DiagnosticBox(context_, "解析订单参数:");
    DiagnosticBox(context_, "开始下载参数");
    ParseItemList(context_, context_.order.orderText);
    ShowAqPoints(context_);
    context_.window.UpdateData(false);
    const auto& writeBlock = context_.engine.hooks().writeParameters;
    if (!writeBlock || !writeBlock()) {
        Fail(kBlockStep);
        return;
    }
    waiting_.push_back({kBlockStep});
    if (!QueuePoints()) return;
    // The supplied points are written; another unit's texts must supply its own.
    context_.link.moduleState.suppliedAqPoints = {};
}

// Each point goes out in the mode its list shows, which the block write before it has set;
// a point no text supplied keeps the module's own.
bool OrderDownload::QueuePoints() {
    app::ModuleState& state = context_.link.moduleState;
    for (const int channel : {0, 1}) {
        const int mode = context_.window.Selection(AqModeList(channel));
        if (mode != static_cast<int>(app::AqMode::Voltage) &&
            mode != static_cast<int>(app::AqMode::Current)) {
            continue;
        }
        const bool voltage = mode == static_cast<int>(app::AqMode::Voltage);
        for (const PointWrite& point : kPointWrites) {
            if (!SuppliedAqPoint(state, channel, voltage ? point.voltage : point.current)) {
                continue;
            }
            const std::string step = std::to_string(channel) + point.step;
            if (!module::WriteCalibrationPoint(context_, channel, point.item)) {
                Fail(step);
                return false;
            }
            waiting_.push_back({step, channel, point.item});
        }
    }
    return true;
}

void OrderDownload::OnBlockWritten() {
    if (!waiting_.empty() && waiting_.front().channel < 0) Answered();
}

void OrderDownload::OnPointWritten(std::span<const std::uint8_t> reply) {
    if (waiting_.empty() || reply.size() < kPointAnswerLength) return;
    const Write& next = waiting_.front();
    if (next.channel == reply[3] && next.item == reply[5]) Answered();
}

void OrderDownload::OnRequestFailed() {
    if (!waiting_.empty()) Fail(waiting_.front().step);
}

void OrderDownload::Answered() {
    waiting_.pop_front();
    if (waiting_.empty()) {
        app::TellUnitEvent(context_, app::events::kOrder, app::events::kDone, {});
        context_.window.MessageBox(kOrderDoneText, "提示",
                                   kit::box::kOk | kit::box::kIconInformation);
    }
}

void OrderDownload::Fail(const std::string& step) {
    waiting_.clear();
    const std::string text = kOrderFailedText + step;
    app::TellUnitEvent(context_, app::events::kOrder, app::events::kFailed, text);
    context_.window.MessageBox(text, "提示", kit::box::kOk | kit::box::kIconWarning);
}

}  // namespace factory
