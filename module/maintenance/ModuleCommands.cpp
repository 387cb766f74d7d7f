#include "module/maintenance/ModuleCommands.h"

#include <array>

#include "app/MainWindowIds.h"
#include "app/RequireModule.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "module/maintenance/CommandSupport.h"

namespace module {
namespace {

namespace fn = devlink::fn;
namespace tag = devlink::tag;

// The production workflow restores the defaults in this state without asking anybody.
constexpr int kWorkflowRestoring = 5;
// Force run always goes to address 0, which every module takes whatever its own address.
constexpr std::uint8_t kForceRunAddress = 0;

}  // namespace

void ModuleCommands::AddHandlers(std::vector<app::CommandHandler>& handlers) {
    constexpr kit::Notify kCommand = kit::Notify::Command;
    handlers.push_back({kCommand, app::id::kRestoreDefaults, [this] { RestoreDefaults(); }});
    handlers.push_back({kCommand, app::id::kBackupParameters, [this] { SaveParameters(); }});
    handlers.push_back({kCommand, app::id::kRestoreParameters, [this] { RestoreParameters(); }});
    handlers.push_back({kCommand, app::id::kClearProgram, [this] { ClearProgram(); }});
    handlers.push_back({kCommand, app::id::kLedBoardDetectOn, [this] { DetectLedBoard(1); }});
    handlers.push_back({kCommand, app::id::kLedBoardDetectOff, [this] { DetectLedBoard(0); }});
    handlers.push_back({kCommand, app::id::kRunLedTest, [this] { TestRunLed(); }});
    handlers.push_back({kCommand, app::id::kForceRun, [this] { ForceRun(); }});
}

// The module answers only once the restore is done, hence the engine's 15-second time-out for
// this tag. The parameters are read back afterwards.
void ModuleCommands::RestoreDefaults() {
    const auto address = app::RequireModule(context_);
    if (!address) return;
    if (context_.settings.workflowState != kWorkflowRestoring &&
        context_.window.MessageBox("是否确认要恢复默认参数？", "提示",
                                   kit::box::kYesNo | kit::box::kIconQuestion) != kit::kIdYes) {
        return;
    }
    if (!context_.window.UpdateData(true)) return;
    context_.engine.Queue(devlink::BuildFrame(*address, fn::kRestoreDefaults),
                          tag::kRestoreDefaults);
    QueueParameterRead(context_, *address);
}

void ModuleCommands::SaveParameters() {
    const auto address = app::RequireModule(context_);
    if (!address || !context_.window.UpdateData(true)) return;
    context_.engine.Queue(devlink::BuildFrame(*address, fn::kSaveParameters), tag::kMaintenance);
}

// The short form of 0x96: the system parameters from the module's backup copy.
void ModuleCommands::RestoreParameters() {
    const auto address = app::RequireModule(context_);
    if (!address || !context_.window.UpdateData(true)) return;
    context_.engine.Queue(devlink::BuildFrame(*address, fn::kRestoreParameters), tag::kMaintenance);
    QueueParameterRead(context_, *address);
}

void ModuleCommands::ClearProgram() {
    const auto address = app::RequireModule(context_);
    if (!address || !context_.window.UpdateData(true)) return;
    context_.engine.Queue(devlink::BuildFrame(*address, fn::kClearProgram), tag::kMaintenance);
}

void ModuleCommands::DetectLedBoard(std::uint8_t on) {
    const auto address = app::RequireModule(context_);
    if (!address || !context_.window.UpdateData(true)) return;
    const std::array<std::uint8_t, 1> payload{on};
    context_.engine.Queue(devlink::BuildFrame(*address, fn::kLedBoardDetect, payload),
                          tag::kMaintenance);
}

void ModuleCommands::TestRunLed() {
    const auto address = app::RequireModule(context_);
    if (!address || !context_.window.UpdateData(true)) return;
    const std::array<std::uint8_t, 2> payload{
        static_cast<std::uint8_t>(context_.fields.runLedTest != 0 ? 1 : 0), 0x00};
    context_.engine.Queue(devlink::BuildFrame(*address, fn::kRunLedTest, payload),
                          tag::kRunLedTest);
}

// Needs no module: the request goes to address 0 whatever the transfer of the fields gives
// (the check box's state is read all the same). The parameters are read back only when a
// module is selected, since there is no address to read them from otherwise.
void ModuleCommands::ForceRun() {
    context_.window.UpdateData(true);
    const std::array<std::uint8_t, 1> payload{
        static_cast<std::uint8_t>(context_.window.Check(app::id::kForceRun) != 0 ? 1 : 0)};
    context_.engine.Queue(devlink::BuildFrame(kForceRunAddress, fn::kForceRun, payload),
                          tag::kIoPoll);
    if (context_.link.currentModule) {
        QueueParameterRead(context_, context_.link.currentModule->address);
    }
}

}  // namespace module
