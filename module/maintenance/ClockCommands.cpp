/*
 * Reads and sets the module's clock through queued requests. The commands that address the module
 * first ask RequireModule for an address and stop without one. None of them waits: a clock answer
 * arrives later through ShowAnswer, which decodes the receive buffer into the clock group. Fields
 * are transferred from the window before they are used or changed, and back to it afterwards where
 * a command has changed them.
 */
#include "module/maintenance/ClockCommands.h"

#include <cstdio>
#include <string>

#include "app/MainWindowIds.h"
#include "app/RequireModule.h"
#include "app/SettingsFile.h"
#include "kit/Host.h"
#include "link/Tags.h"
#include "module/maintenance/ClockFrames.h"
#include "module/maintenance/CommandSupport.h"

namespace module {
namespace {

// Address, function, year (2 bytes), month, day, hour, minute, second, weekday, CRC (2 bytes).
constexpr int kClockAnswerLength = 12;

}  // namespace

// The handlers capture `this`, so the object must outlive the list they are added to.
void ClockCommands::AddHandlers(std::vector<app::CommandHandler>& handlers) {
    constexpr kit::Notify kCommand = kit::Notify::Command;
    handlers.push_back({kCommand, app::id::kClockRead, [this] { Read(); }});
    handlers.push_back({kCommand, app::id::kClockWrite, [this] { WriteFromFields(); }});
    handlers.push_back({kCommand, app::id::kInitialise, [this] { SetToPcTime(); }});
    handlers.push_back(
        {kCommand, app::id::kPcTimeIntoProduction, [this] { PcTimeIntoProduction(); }});
}

void ClockCommands::Read() {
    const auto address = app::RequireModule(context_);
    if (!address || !context_.window.UpdateData(true)) return;
    context_.engine.Queue(devlink::ClockRead(*address), devlink::tag::kClockRead);
}

void ClockCommands::WriteFromFields() {
    const auto address = app::RequireModule(context_);
    if (!address || !context_.window.UpdateData(true)) return;
    const app::MainFields& f = context_.fields;
    ClockSetting setting;
    setting.year = app::LeadingInteger(f.clockYear);
    setting.month = app::LeadingInteger(f.clockMonth);
    setting.day = app::LeadingInteger(f.clockDay);
    setting.hour = app::LeadingInteger(f.clockHour);
    setting.minute = app::LeadingInteger(f.clockMinute);
    setting.second = app::LeadingInteger(f.clockSecond);
    // The list counts from 0 and the module from 1: index 0 ("一") is sent as 1, index 6 ("日") as
    // 7.
    setting.weekday = context_.window.Selection(app::id::kClockWeekday) + 1;
    context_.engine.Queue(ClockWriteFrame(*address, setting), devlink::tag::kMaintenance);
}

// Sets the module's clock to the PC's local time and reads it back; the fields are not
// transferred, they take no part.
void ClockCommands::SetToPcTime() {
    const auto address = app::RequireModule(context_);
    if (!address) return;
    const kit::LocalTime now = context_.window.host().LocalNow();
    // The local weekday counts Sunday as 0, so it is converted here; the other values are passed
    // on unchanged.
    const ClockSetting setting{
        now.year, now.month, now.day, now.hour, now.minute, now.second, ModuleWeekday(now.weekday)};
    // The write is queued ahead of the read, so that the answer shown in the clock group is the
    // module's clock after the setting.
    context_.engine.Queue(ClockWriteFrame(*address, setting), devlink::tag::kClockSetToPc);
    context_.engine.Queue(devlink::ClockRead(*address), devlink::tag::kClockRead);
}

// Needs no module, since only the window is involved. The first transfer picks up what the other
// controls hold, so that the last one does not reset them to older field values.
void ClockCommands::PcTimeIntoProduction() {
    if (!context_.window.UpdateData(true)) return;
    const kit::LocalTime now = context_.window.host().LocalNow();
    // "09:05:03" takes eight characters and the terminator, so 16 bytes leave room to spare.
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    context_.fields.productionTime = time;
    context_.window.UpdateData(false);
}

void ClockCommands::ShowAnswer() {
    if (!context_.window.UpdateDataSilently()) return;
    // Checked before any byte is read; the highest position used below is 9, and the two CRC bytes
    // follow it.
    if (context_.link.rxLength < kClockAnswerLength) return;
    const auto& reply = context_.link.rxBuffer;
    app::MainFields& f = context_.fields;
    // The data start at byte 2, as this answer has no byte count. The year comes high byte first:
    // 0x07, 0xD0 gives 7 * 256 + 208 = 2000.
    f.clockYear = std::to_string(reply[2] * 256 + reply[3]);
    f.clockMonth = std::to_string(reply[4]);
    f.clockDay = std::to_string(reply[5]);
    f.clockHour = std::to_string(reply[6]);
    f.clockMinute = std::to_string(reply[7]);
    f.clockSecond = std::to_string(reply[8]);
    context_.window.Select(app::id::kClockWeekday, WeekdayListIndex(reply[9]));
    f.status = "读实时时钟成功！";
    context_.window.UpdateData(false);
}

}  // namespace module
