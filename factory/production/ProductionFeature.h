#pragma once
// The production buttons 1390 "下载订单参数" and 1391 "下载终调参数", and the steps of the
// production chain the transaction engine and the upgrade's timer 10 hand over: the boot
// image and the ordered user program, the final downloads once the module has answered the
// restore of its defaults and its restored parameters have been read, and the end of the
// chain when a download or a request of its last steps fails.

#include <vector>

#include "app/Feature.h"
#include "app/MainContext.h"
#include "factory/production/OrderDownload.h"
#include "factory/production/UnitEventLog.h"

namespace factory {

class ProductionFeature final : public app::Feature {
  public:
    // Serves the engine's startFileDownload, downloadOrderedImage, restoredInWorkflow,
    // downloadFailed, parameterWritten and writeAllDone hooks and follows its parameterBlock,
    // writeAllStep and requestFailed hooks, so it must be made after the parameter block's and
    // the project file's features; `context` must outlive this object.
    explicit ProductionFeature(app::MainContext& context);

    std::vector<app::CommandHandler> Handlers() override;
    const char* RunningOperation() const override;

  private:
    void OnDownloadOrder();
    void OnBootImageStep(const std::string& path);
    void OnDownloadFailed();
    void OnRequestFailed();
    void OnWriteAllDone();
    void OnDownloadStep(int tag);
    void OnDownloadFinished();

    app::MainContext& context_;
    UnitEventLog events_;
    OrderDownload order_;
    // The final downloads after the restore in the workflow: what waits for its turn.
    enum class Pending { Nothing, FinalTuning, Order };
    Pending step_ = Pending::Nothing;
    // A final tuning's write-all runs: its end or failure is told.
    bool finalTuning_ = false;
    // When the chain's download under way sent its first and its last packet.
    std::string firstPacket_;
    std::string lastPacket_;
};

}  // namespace factory
