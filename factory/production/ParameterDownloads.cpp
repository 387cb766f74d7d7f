/*
 * Fetches a device's final tuning text from the factory store in the background, applies it to the
 * window and starts the write-all sequence. DownloadFinalTuning hands the fetch to the background
 * runner, and ApplyFinalTuning then acts on the result and tells `done` whether writing began.
 */
#include "factory/production/ParameterDownloads.h"

#include <optional>

#include "app/UnitEventNames.h"
#include "factory/production/ProductionBoxes.h"
#include "factory/service/OpenFactoryService.h"
#include "factory/texts/ParameterReaders.h"
#include "platform/ExecutableDir.h"
#include "upgrade/WorkflowSteps.h"

namespace factory {
namespace {

// No text with an empty storeError means the store answered but holds nothing for the device.
struct FinalTuning {
    std::optional<std::string> text;
    std::string storeError;
};

// Works only on its arguments and touches no window or context, so it can run as the background
// job.
FinalTuning FetchFinalTuning(const app::AppSettings& settings, const std::string& deviceNumber) {
    const OpenedService opened =
        OpenFactoryService(settings.factoryDb, platform::ExecutableDirectory());
    if (!opened.service) return {std::nullopt, opened.error};
    auto fetched = opened.service->GetFinalTuningParameters(deviceNumber);
    if (fetched.Failed()) return {std::nullopt, fetched.error};
    return {std::move(fetched.value), {}};
}

// Applies the store's answer for `device`: true once the write-all sequence runs.
bool ApplyFinalTuning(app::MainContext& context, const std::string& device,
                      const FinalTuning& fetched) {
    if (!fetched.text) {
        const std::string text =
            WithStoreError("该设备终调参数未找到,请与研发联系或手动下载终调参数,设备编号:" + device,
                           fetched.storeError);
        app::TellUnitEvent(context, app::events::kFinalTuning, app::events::kFailed, text);
        NoticeBox(context, text);
        return false;
    }
    DiagnosticBox(context, "获得终调参数:\r\n" + *fetched.text);
    DiagnosticBox(context, "开始下载参数");
    ParseLineList(context, *fetched.text);
    // The hook's start is judged by pendingOperation below, not by a return value. The text must
    // be parsed before this call.
    if (const auto& writeAll = context.engine.hooks().startWriteAll) writeAll(false);
    // The write-all refuses points out of order with its own box and starts nothing; no later
    // write may send them either.
    if (context.link.pendingOperation != 0) return true;
    app::TellUnitEvent(context, app::events::kFinalTuning, app::events::kFailed,
                       "write-all refused the points: nothing written");
    context.link.moduleState.suppliedAqPoints = {};
    return false;
}

}  // namespace

// The device number is copied at the start, so the fetch and its messages keep the same device if
// the field changes meanwhile. `context` is held by reference and must outlive the job. `done` may
// be empty; true means the writes have started, not that they are finished.
void DownloadFinalTuning(app::MainContext& context, std::function<void(bool)> done) {
    const std::string device = context.fields.deviceNumber;
    upgrade::ShowWorkflowStep(context, "下载终调参数 " + device);
    app::TellUnitEvent(context, app::events::kFinalTuning, app::events::kStarted, {});
    DiagnosticBox(context, "要从KMB里获取设备终调参数,设备号:" + device);
    context.background->Run<FinalTuning>(
        [settings = context.settings, device] { return FetchFinalTuning(settings, device); },
        [&context, device, done = std::move(done)](const FinalTuning& fetched) {
            const bool started = ApplyFinalTuning(context, device, fetched);
            if (done) done(started);
        });
}

}  // namespace factory
