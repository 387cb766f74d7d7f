#include "module/project/ProjectFileFeature.h"

#include <cstdio>
#include <utility>

#include "app/MainWindowIds.h"
#include "factory/record/ParameterRecord.h"
#include "factory/texts/ParameterFile.h"
#include "kit/Host.h"
#include "platform/ExecutableDir.h"
#include "platform/File.h"

namespace module {
namespace {

constexpr const char* kDeviceNumberCaption = "警告";
constexpr const char* kProjectFileExtension = "txt";
// Device numbers of MXLW6100 modules begin so; a RAZ6100 number ("90...") is asked about.
constexpr std::string_view kExpectedDevicePrefix = "91";

// Creates the file at `path`, or empties it when it exists.
bool CreateEmptyFile(const std::string& path) {
    std::FILE* file = platform::OpenFile(path, "w+b");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

ProjectFileFeature::ProjectFileFeature(app::MainContext& context) : context_(context) {
    // An upload requested by 1389 takes the record instead of the file (the path is unused).
    context_.engine.hooks().readBackRecord = [this] {
        if (context_.texts.uploadRequested == 1) {
            factory::BuildRecord(context_, {});
        } else {
            WriteProjectFile();
        }
    };
    // A read-back that fails ends the upload it was gathering for: a later save of another
    // unit must not upload.
    auto& requestFailed = context_.engine.hooks().requestFailed;
    requestFailed = [this, previous = std::move(requestFailed)] {
        if (previous) previous();
        context_.texts.uploadRequested = 0;
    };
}

std::vector<app::CommandHandler> ProjectFileFeature::Handlers() {
    return {
        {kit::Notify::Command, app::id::kSaveParameters, [this] { OnSave(); }},
        {kit::Notify::Command, app::id::kImportParameters, [this] { OnImport(); }},
        {kit::Notify::Command, app::id::kUploadParameters, [this] { OnUpload(); }},
    };
}

void ProjectFileFeature::OnSave() {
    context_.texts.uploadRequested = 0;
    StartReadBack();
}

// Declining the question sends nothing to the module. The file dialog opens in the program's
// directory, where project files are kept. False when the read-back did not start.
bool ProjectFileFeature::StartReadBack() {
    kit::Dialog& window = context_.window;
    window.UpdateData(false);
    if (!context_.fields.deviceNumber.starts_with(kExpectedDevicePrefix) &&
        window.MessageBox(kDeviceNumberQuestion, kDeviceNumberCaption,
                          kit::box::kYesNo | kit::box::kIconWarning) != kit::kIdYes) {
        return false;
    }
    platform::MakeExecutableDirectoryCurrent();
    const auto& readBack = context_.engine.hooks().startReadBack;
    if (!readBack) return false;
    readBack();
    return context_.link.pendingOperation != 0;
}

// The request lives as long as its read-back: declined, refused or failed, it ends, so that
// no later read-back uploads a record nobody asked to upload.
void ProjectFileFeature::OnUpload() {
    context_.texts.uploadRequested = 1;
    if (!StartReadBack()) context_.texts.uploadRequested = 0;
}

void ProjectFileFeature::OnImport() {
    kit::Dialog& window = context_.window;
    kit::FileDialogRequest request;
    request.filter = kImportFilter;
    request.owner = &window;
    const auto path = window.host().ShowFileDialog(request);
    if (!path) return;
    if (factory::ImportParameterFile(context_, *path)) {
        window.UpdateData(false);
    } else {
        window.MessageBox(kImportFailedText);
    }
}

// A record that cannot be written faithfully is refused before the dialog, so that no file is
// emptied for it. A cancelled dialog writes nothing; the read-back goes on either way.
void ProjectFileFeature::WriteProjectFile() {
    kit::Dialog& window = context_.window;
    if (!window.UpdateData(true)) return;
    if (const factory::ComposedRecord record = factory::ComposeRecord(context_); !record.bytes) {
        window.MessageBox(record.refusal);
        window.MessageBox(kSaveFailedText);
        return;
    }
    kit::FileDialogRequest request;
    request.save = true;
    request.filter = kProjectFileFilter;
    request.defaultExtension = kProjectFileExtension;
    request.initialName = context_.fields.deviceNumber;
    request.owner = &window;
    const auto path = window.host().ShowFileDialog(request);
    if (!path) return;
    if (!CreateEmptyFile(*path) && !CreateEmptyFile(*path)) {
        window.MessageBox(kCreateFailedText);
        return;
    }
    window.MessageBox(factory::BuildRecord(context_, *path) ? kSavedText : kSaveFailedText);
}

}  // namespace module
