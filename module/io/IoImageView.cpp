/*
 * Decodes the received poll answer, stores its image in the module state and shows it in the
 * window. The stored image matters beyond the display, because later output writes start from it.
 * The firmware version and the AQ flags come from the module state, not from the answer, so they
 * decide which values are read and how the analogue ones are scaled.
 */
#include "module/io/IoImageView.h"

#include <span>
#include <string>

#include "app/Indicators.h"
#include "module/io/IoAnswer.h"
#include "module/io/IoPanelIds.h"
#include "module/io/PanelRules.h"
#include "module/parameters/TextNumbers.h"

namespace module {
namespace {

int Bit(unsigned word, int bit) {
    return static_cast<int>((word >> bit) & 1U);
}

void ShowLeds(kit::Dialog& window, const app::CModuleIO& io) {
    // Bits 0 to 15 come from inputs0, bits 16 to 23 from the low byte of inputs1: inputs1 = 1
    // lights the LED at index 16, id 1035.
    const unsigned inputs = io.inputs0 | static_cast<unsigned>(io.inputs1) << 16;
    for (int i = 0; i < static_cast<int>(io_id::kInputLeds.size()); ++i) {
        app::SetIndicator(window, io_id::kInputLeds[static_cast<std::size_t>(i)], Bit(inputs, i));
    }
    for (int q = 0; q < 16; ++q) {
        app::SetIndicator(window, io_id::kFirstOutputLed + q, Bit(io.outputs0, q));
    }
    for (int b = 0; b < static_cast<int>(io_id::kUpperOutputLeds.size()); ++b) {
        app::SetIndicator(window, io_id::kUpperOutputLeds[static_cast<std::size_t>(b)],
                          Bit(io.outputs1, b));
    }
}

// Millivolts and switched outputs as the raw number; currents as mA, the raw value / 250.
std::string ActualValueText(std::uint16_t raw, app::AqMode mode) {
    // The divisor is a double, so fractions survive: 5000 gives 20 mA, 5001 gives 20.004 mA.
    if (mode == app::AqMode::Current) return FixedDecimals(raw / kCountsPerMilliamp, 6);
    return std::to_string(raw);
}

void ShowValues(app::MainContext& context, const IoAnswer& answer) {
    app::MainFields& f = context.fields;
    f.hardAddress = std::to_string(answer.hardwareAddress);
    if (answer.counts) {
        f.highSpeedDi22 = answer.counts->di22;
        f.highSpeedDi23 = answer.counts->di23;
        f.highSpeedDi21 = answer.counts->di21;
        f.highSpeedDi20 = answer.counts->di20;
    }
    // Without a battery value the field goes blank, whereas the counters above keep their earlier
    // values when none are reported. 33 tenths give 3.3.
    f.battery.clear();
    if (answer.batteryTenths) f.battery = FixedDecimals(*answer.batteryTenths / 10.0, 1);
    const std::uint8_t flags = context.link.moduleState.aqFlags;
    f.aq0Actual = ActualValueText(answer.image.aq0Value, app::AqModeOf(flags, 0));
    f.aq1Actual = ActualValueText(answer.image.aq1Value, app::AqModeOf(flags, 1));
}

}  // namespace

void ShowIoAnswer(app::MainContext& context) {
    app::LinkState& link = context.link;
    const auto reply = std::span(link.rxBuffer).first(static_cast<std::size_t>(link.rxLength));
    const auto answer = ReadIoAnswer(reply, link.moduleState.deviceVersion);
    // The transfer comes before any field is changed, so that UpdateData(false) below does not put
    // older values over what the user has typed meanwhile.
    if (!answer || !context.window.UpdateDataSilently()) return;
    link.moduleState.io = answer->image;
    ShowValues(context, *answer);
    ShowLeds(context.window, answer->image);
    context.fields.status = "读I/O数据成功";
    context.window.UpdateData(false);
}

}  // namespace module
