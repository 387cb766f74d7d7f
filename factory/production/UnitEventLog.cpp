/*
 * Queues unit events on the window's thread and passes them in batches to a background call, which
 * sends them to the store or, when no service opens, adds them to the spool. Add puts an event in
 * the queue and calls Send; Send empties the queue into one call and runs again when that call
 * ends, for whatever came in meanwhile. The sending_ flag admits one batch at a time.
 */
#include "factory/production/UnitEventLog.h"

#include <cstdio>
#include <filesystem>

#include "factory/record/ParameterRecord.h"
#include "factory/service/OpenFactoryService.h"
#include "factory/store/EventSpool.h"
#include "kit/Host.h"
#include "platform/ExecutableDir.h"

namespace factory {
namespace {

// The events that waited in the spool and `events` reach the store, or `events` join the spool.
void SendEvents(const std::string& location, const std::string& directory,
                const std::string& spoolPath, const std::vector<UnitEvent>& events) {
    const OpenedService opened = OpenFactoryService(location, directory);
    if (opened.service) {
        SendOrSpool(*opened.service, spoolPath, events);
    } else {
        AddToSpool(spoolPath, events);
    }
}

}  // namespace

UnitEventLog::UnitEventLog(app::MainContext& context) : context_(context) {}

void UnitEventLog::Add(const char* step, const char* outcome, const std::string& detail) {
    // Unit and time are read now, not when the batch leaves, so an event that waits keeps the
    // values of its own step.
    waiting_.push_back({context_.fields.deviceNumber, EventTime(context_.window.host().LocalNow()),
                        context_.settings.station, UploadHeader(context_).employeeNumber, step,
                        outcome, detail});
    Send();
}

void UnitEventLog::Send() {
    if (sending_ || waiting_.empty() || context_.background == nullptr) return;
    sending_ = true;
    std::vector<UnitEvent> events = std::move(waiting_);
    // A moved-from vector has no promised content; clearing it keeps a batch from being sent
    // twice.
    waiting_.clear();
    context_.background->RunQuietly<bool>(
        [location = context_.settings.factoryDb, directory = platform::ExecutableDirectory(),
         spool = EventSpoolPath(context_.settingsPath), events = std::move(events)] {
            SendEvents(location, directory, spool, events);
            return true;
        },
        [this](bool) {
            // The flag must fall first, or the Send below would return at once.
            sending_ = false;
            Send();
        });
}

std::string EventSpoolPath(const std::string& settingsPath) {
    return (std::filesystem::path(settingsPath).parent_path() / kEventSpoolName).string();
}

std::string EventTime(const platform::LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second, time.millisecond);
    return text;
}

}  // namespace factory
