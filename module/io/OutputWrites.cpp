/*
 * Changes one output in the module state's I/O copy and then sends all of them, since the request
 * carries both output words and both analogue values together. Outputs that were not touched go
 * out with whatever the copy holds, which each poll answer replaces.
 */
#include "module/io/OutputWrites.h"

#include <cstdint>
#include <string>

#include "link/Crc.h"
#include "link/Frames.h"
#include "link/Tags.h"
#include "module/io/IoPanelIds.h"
#include "module/io/PanelRules.h"
#include "module/parameters/TextNumbers.h"

namespace module {
namespace {

void Invert(std::uint16_t& word, int bit) {
    word = static_cast<std::uint16_t>(word ^ (1U << bit));
}

// The raw value of an analogue output from its text: mV or a switched output's number as an
// integer, mA scaled and rounded on the tenths.
std::uint16_t RawOutputValue(const std::string& text, app::AqMode mode) {
    if (mode == app::AqMode::Current) {
        return devlink::RoundTenths(LeadingDecimal(text) * kCountsPerMilliamp);
    }
    // Only the low 16 bits are kept: 70000 becomes 4464.
    return static_cast<std::uint16_t>(static_cast<std::uint64_t>(LeadingInteger64(text)) & 0xFFFFU);
}

}  // namespace

void QueueOutputImage(app::MainContext& context) {
    // `currentModule` is dereferenced without a test, so both callers check it first.
    const app::CModuleIO& io = context.link.moduleState.io;
    context.engine.Queue(devlink::OutputImageWrite(context.link.currentModule->address, io.outputs0,
                                                   io.outputs1, io.aq0Value, io.aq1Value),
                         devlink::tag::kOutputWrite);
}

void ToggleOutput(app::MainContext& context, int buttonId) {
    if (!context.window.UpdateData(true)) return;
    app::CModuleIO& io = context.link.moduleState.io;
    // Button 1041 gives index 3, bit 3 of outputs0; button 1055 gives index 17 and so bit 1 of
    // outputs1. The inversion changes the copy itself, so a second click before the next poll
    // answer switches the output back.
    const int index = buttonId - io_id::kFirstOutputButton;
    if (index < 16) {
        Invert(io.outputs0, index);
    } else {
        Invert(io.outputs1, buttonId - io_id::kFirstUpperOutputButton);
    }
    if (!context.link.currentModule) {
        Refuse(context, kNoDevice);
        return;
    }
    QueueOutputImage(context);
}

void SetOutputValue(app::MainContext& context, int channel) {
    if (!context.link.currentModule) {
        Refuse(context, kNoDevice, WritingCalibrationSets(context.link));
        return;
    }
    if (!context.window.UpdateData(true)) return;
    app::ModuleState& state = context.link.moduleState;
    // The mode decides how the text is read: "10" becomes 2500 in current mode and 10 otherwise.
    const app::AqMode mode = app::AqModeOf(state.aqFlags, channel);
    if (channel == 0) {
        state.io.aq0Value = RawOutputValue(context.fields.aq0Output, mode);
    } else {
        state.io.aq1Value = RawOutputValue(context.fields.aq1Output, mode);
    }
    QueueOutputImage(context);
}

}  // namespace module
