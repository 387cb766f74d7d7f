/*
 * Turns the main window's state into one upload and hands it to the factory database on a
 * background thread. The header is built once and serves the record text, the columns stored
 * beside it and the collision message, so all three name the same unit. What the database call
 * needs is copied before it starts; the context is used again only when the answer arrives, to
 * report the end event and show the box.
 */
#include "factory/record/RecordUpload.h"

#include <cstdio>

#include "app/UnitEventNames.h"
#include "factory/record/ParameterRecord.h"
#include "factory/service/OpenFactoryService.h"
#include "kit/Host.h"
#include "platform/CodePage936.h"
#include "platform/ExecutableDir.h"

namespace factory {

namespace events = app::events;
namespace {

// Both count code page 936 bytes from zero, so bytes 5 to 17 of the order text; a Chinese
// character ahead of them counts as two.
constexpr std::size_t kEmployeeNumberAt = 5;
constexpr std::size_t kEmployeeNumberLength = 13;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Bytes cut out of a code page 936 text, as UTF-8. The cut knows nothing of the text's items,
// so what the record cannot carry is left out: a two-byte character cut in half at either
// end, separators and line ends.
std::string CutOut(const std::string& gbk, std::size_t at, std::size_t length) {
    // The size test keeps substr from throwing on a short text. A text of 10 bytes yields its
    // bytes 5 to 9.
    std::string text = platform::GbkToUtf8(gbk.size() > at ? gbk.substr(at, length) : "");
    for (std::string_view unwanted :
         {kReplacementCharacter, std::string_view("€"), std::string_view("|"),
          std::string_view("\r"), std::string_view("\n")}) {
        // Erases by the length of the unwanted text, because "€" and the replacement character
        // take three bytes each in UTF-8.
        for (std::size_t cut; (cut = text.find(unwanted)) != std::string::npos;) {
            text.erase(cut, unwanted.size());
        }
    }
    return text;
}

void Show(app::MainContext& context, const std::string& text) {
    context.window.MessageBox(text);
}

// What the record text does not say: which firmware and tool made the unit, and where.
ParameterUpload UploadOf(const app::MainContext& context, const RecordHeader& header,
                         const std::string& record) {
    // Filled by position: the order must follow the fields of ParameterUpload, which are all
    // strings, so a swapped pair would still compile.
    return {header.deviceNumber,
            header.employeeNumber,
            header.uploadTime,
            context.settings.station,
            record,
            context.link.bootVersionText,
            context.fields.hardwareVersion,
            context.fields.internalVersion,
            app::VersionText(context.settings),
            context.verification != nullptr ? context.verification->Verdicts() : std::string()};
}

std::string AnswerText(const StoreResult<UploadOutcome>& stored, const std::string& device) {
    // Has to come first: a failed result carries the default value, which equals StoredNow.
    if (stored.Failed()) return kUploadFailedPrefix + stored.error;
    switch (stored.value) {
        case UploadOutcome::StoredNow:
            return kUploadedText;
        case UploadOutcome::StoredBefore:
            return kUploadedBeforeText;
        case UploadOutcome::Collision:
            break;
    }
    return kUploadCollisionPrefix + device + kUploadCollisionSuffix;
}

}  // namespace

RecordHeader UploadHeader(const app::MainContext& context) {
    const kit::LocalTime now = context.window.host().LocalNow();
    char time[32];
    // Zero padding gives a fixed 19 characters, such as "2024/03/07 09:05:02", the form
    // EventTimeOfUpload relies on.
    std::snprintf(time, sizeof time, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return {CutOut(platform::Utf8ToGbk(context.order.orderText), kEmployeeNumberAt,
                   kEmployeeNumberLength),
            context.fields.deviceNumber, time};
}

bool UploadRecord(app::MainContext& context) {
    // Cleared before anything can return, so a refused upload ends the request too.
    context.texts.uploadRequested = 0;
    const RecordHeader header = UploadHeader(context);
    const ComposedRecord record = ComposeRecord(context, &header);
    if (!record.bytes) {
        Show(context, record.refusal);
        return false;
    }
    const app::AppSettings& settings = context.settings;
    // An unset department lets nobody upload. The test follows the composing, so a record that
    // cannot be composed is reported even to a department without the right.
    if (!settings.uploadDepartment ||
        *settings.uploadDepartment != context.texts.departmentNumber) {
        Show(context, kNoUploadRightText);
        return true;
    }
    // The call runs off the window's thread; the box comes with its answer.
    app::TellUnitEvent(context, events::kUpload, events::kStarted, {});
    context.background->Run<StoreResult<UploadOutcome>>(
        [location = settings.factoryDb, directory = platform::ExecutableDirectory(),
         upload = UploadOf(context, header, *record.bytes)] {
            // Works on captured copies alone, as the window's thread may change the context
            // meanwhile.
            const OpenedService opened = OpenFactoryService(location, directory);
            if (!opened.service) return StoreResult<UploadOutcome>{{}, opened.error};
            return opened.service->UploadParameters(upload);
        },
        [&context, device = header.deviceNumber](const StoreResult<UploadOutcome>& answer) {
            // The context is held by reference here and must outlive the background call.
            const std::string text = AnswerText(answer, device);
            // A record stored before counts as done; a collision counts as failed, since the
            // record was not stored.
            const bool stored = !answer.Failed() && answer.value != UploadOutcome::Collision;
            app::TellUnitEvent(context, events::kUpload, stored ? events::kDone : events::kFailed,
                               text);
            Show(context, text);
        });
    // True says that the request was dealt with; whether the store took the record is known only
    // later.
    return true;
}

}  // namespace factory
