/*
 * Connects the panel's controls and the engine's poll answers to the functions that do the work.
 * The constructor installs the hook that shows an answer, and Handlers builds a new list tying
 * button ids to calls. The panel keeps nothing but the context reference, which it passes to each
 * of those functions.
 */
#include "module/io/IoPanel.h"

#include "app/MainWindowIds.h"
#include "link/Frames.h"
#include "module/io/AqCalibration.h"
#include "module/io/HighSpeedIo.h"
#include "module/io/IoImageView.h"
#include "module/io/IoPanelIds.h"
#include "module/io/OutputWrites.h"

namespace module {
namespace {

constexpr kit::Notify kCommand = kit::Notify::Command;

}  // namespace

IoPanel::IoPanel(app::MainContext& context) : context_(context) {
    // The hook and the handlers capture `this`, so the panel must stay alive and in place for as
    // long as they can be called.
    context_.engine.hooks().ioImage = [this] { ShowIoAnswer(context_); };
}

std::vector<app::CommandHandler> IoPanel::Handlers() {
    std::vector<app::CommandHandler> handlers;
    AddOutputHandlers(handlers);
    AddAnalogueHandlers(handlers);
    AddHighSpeedHandlers(handlers);
    return handlers;
}

void IoPanel::AddOutputHandlers(std::vector<app::CommandHandler>& handlers) {
    // One handler per id from 1038 to 1056, 19 in all, so these ids must stay consecutive;
    // ToggleOutput works out the bit from the id.
    for (int id = io_id::kFirstOutputButton; id <= io_id::kLastOutputButton; ++id) {
        handlers.push_back({kCommand, id, [this, id] { ToggleOutput(context_, id); }});
    }
    handlers.push_back({kCommand, io_id::kAq0OutputWrite, [this] { SetOutputValue(context_, 0); }});
    handlers.push_back({kCommand, io_id::kAq1OutputWrite, [this] { SetOutputValue(context_, 1); }});
}

void IoPanel::AddAnalogueHandlers(std::vector<app::CommandHandler>& handlers) {
    // A row pairs the button that drives an output to a point with the one that writes that
    // point's value, so `point` and `item` must name the same point.
    const struct {
        int drive;
        int write;
        int channel;
        std::uint8_t point;
        std::uint8_t item;
    } buttons[] = {
        {io_id::kAq0ZeroOutput, io_id::kAq0ZeroWrite, 0, 0, devlink::kAqZeroValue},
        {io_id::kAq0FullOutput, io_id::kAq0FullWrite, 0, 1, devlink::kAqFullValue},
        {io_id::kAq1ZeroOutput, io_id::kAq1ZeroWrite, 1, 0, devlink::kAqZeroValue},
        {io_id::kAq1FullOutput, io_id::kAq1FullWrite, 1, 1, devlink::kAqFullValue},
    };
    for (const auto& b : buttons) {
        // `b` is copied into the lambda because the table is gone once this method returns.
        handlers.push_back(
            {kCommand, b.drive, [this, b] { DriveAqPoint(context_, b.channel, b.point); }});
        handlers.push_back(
            {kCommand, b.write, [this, b] { WriteCalibrationPoint(context_, b.channel, b.item); }});
    }
}

void IoPanel::AddHighSpeedHandlers(std::vector<app::CommandHandler>& handlers) {
    for (int id : {io_id::kStartDi20, io_id::kStartDi21, io_id::kStartDi22, io_id::kStartDi23,
                   io_id::kStartQ00, io_id::kStartQ01}) {
        handlers.push_back({kCommand, id, [this, id] { StartOrStopHighSpeed(context_, id); }});
    }
    handlers.push_back(
        {kCommand, app::id::kHighSpeedWrite, [this] { WriteHighSpeedValues(context_); }});
}

}  // namespace module
