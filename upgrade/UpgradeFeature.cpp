/*
 * Ties the main window's upgrade controls to the download code. The constructor fills the engine's
 * hooks, while button presses and the step timer come in through Handlers and OnTimer. Browse and
 * Upgrade share the path through the context's fields, which UpdateData exchanges with the
 * window's controls.
 */
#include "upgrade/UpgradeFeature.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/MainWindowIds.h"
#include "kit/Host.h"
#include "upgrade/ProgramDownload.h"
#include "upgrade/WorkflowSteps.h"

namespace upgrade {
namespace {

constexpr const char* kImageFilter = "下位机程序二进制代码文件 (*.BIN)|*.BIN||";
constexpr const char* kImageExtension = "BIN";
constexpr const char* kQuestion = "升级程序后将覆盖上次用户程序，\r\n你确定要升级用户程序吗？";

// The path box holds this many characters; a longer path is refused rather than cut, since a
// cut path names another file.
constexpr std::size_t kLongestPath = 512;
constexpr const char* kPathTooLong = "文件路径太长，最多512个字符";

// Characters of a UTF-8 text: every byte that does not continue a character starts one.
std::size_t CharacterCount(std::string_view utf8) {
    // Continuation bytes have the bit pattern 10xxxxxx. "升" is E5 8D 87 in UTF-8, and only E5
    // passes the test, so it counts as one character.
    return static_cast<std::size_t>(std::ranges::count_if(
        utf8, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

bool FitsThePathBox(const std::string& path) {
    return CharacterCount(path) <= kLongestPath;
}

}  // namespace

UpgradeFeature::UpgradeFeature(app::MainContext& context) : context_(context) {
    app::EngineHooks& hooks = context.engine.hooks();
    // Both hooks capture this, so the feature must stay alive for as long as the engine can call
    // them.
    hooks.downloadStep = [this](int tag) { ShowDownloadStep(context_, tag); };
    hooks.finishDownload = [this] { FinishDownload(context_); };
}

std::vector<app::CommandHandler> UpgradeFeature::Handlers() {
    return {
        {kit::Notify::Command, app::id::kBrowse, [this] { Browse(); }},
        {kit::Notify::Command, app::id::kUpgrade, [this] { Upgrade(); }},
    };
}

bool UpgradeFeature::OnTimer(int id) {
    if (id != app::timer::kWorkflowStep) return false;
    RunWorkflowStep(context_);
    return true;
}

void UpgradeFeature::Browse() {
    kit::Dialog& window = context_.window;
    // Takes in what the controls hold first; otherwise the UpdateData(false) at the end would put
    // older field values back over it.
    if (!window.UpdateData(true)) return;
    kit::FileDialogRequest request;
    request.filter = kImageFilter;
    request.defaultExtension = kImageExtension;
    request.owner = &window;
    // When the dialog gives no path, programPath keeps its value.
    if (const auto path = window.host().ShowFileDialog(request)) {
        if (FitsThePathBox(*path)) {
            context_.fields.programPath = *path;
        } else {
            window.MessageBox(kPathTooLong);
        }
    }
    window.UpdateData(false);
}

void UpgradeFeature::Upgrade() {
    kit::Dialog& window = context_.window;
    if (!window.UpdateData(true)) return;
    // A copy, so the path that is checked here is also the one loaded, even if the field changes
    // while the question is open.
    const std::string path = context_.fields.programPath;
    // The path need not have come from Browse, so its length is checked here as well.
    if (!FitsThePathBox(path)) {
        window.MessageBox(kPathTooLong);
        return;
    }
    if (window.MessageBox(kQuestion, "提示", kit::box::kYesNo) != kit::kIdYes) return;
    ProgramPackets packets;
    if (LoadProgramImage(context_, path, packets)) StartDownload(context_, packets);
}

}  // namespace upgrade
