/*
 * Turns clicks on the high-speed boxes and the output values held in the fields into two kinds of
 * request, queued for the selected module. A click renames its own box and then sends the state of
 * all the boxes, so the module gets a complete set of flags rather than a change to one. The
 * firmware version in the module state decides how many flags that set has. Both entry points
 * refuse with a message when no module is selected.
 */
#include "module/io/HighSpeedIo.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "link/Frames.h"
#include "link/Tags.h"
#include "module/io/IoPanelIds.h"
#include "module/io/PanelRules.h"

namespace module {
namespace {

// 0xA0 travels with the tag of the long restore request; no reply handling tells them apart.
constexpr int kHighSpeedStartTag = devlink::tag::kRestoreSelected;

struct HighSpeedBox {
    int id;
    const char* function;  // the caption after "启动" or "停止"
};

// Serves the captions only; the order within the frame is set by StartFlags, so reordering these
// rows does not change what is sent.
constexpr std::array<HighSpeedBox, 6> kBoxes = {{
    {io_id::kStartDi20, "DI20高速输入"},
    {io_id::kStartDi21, "DI21高速输入"},
    {io_id::kStartDi22, "DI22高速输入"},
    {io_id::kStartDi23, "DI23高速输入"},
    {io_id::kStartQ00, "Q0.0高速输出"},
    {io_id::kStartQ01, "Q0.1高速输出"},
}};

bool TakesShortForm(std::uint16_t deviceVersion) {
    return deviceVersion == 0x2511 || deviceVersion == 0x1101;
}

std::uint8_t Ticked(const kit::Dialog& window, int id) {
    return window.Check(id) != 0 ? 1 : 0;
}

// DI22, DI23, [DI21, DI20,] Q0.0, Q0.1: one byte per box, 1 when ticked.
std::vector<std::uint8_t> StartFlags(const kit::Dialog& window, std::uint16_t deviceVersion) {
    // Position alone identifies a box, so the order of these calls must stay. With DI22 and Q0.0
    // ticked, the long form is 1, 0, 0, 0, 1, 0 and the short form 1, 0, 1, 0.
    std::vector<std::uint8_t> flags = {Ticked(window, io_id::kStartDi22),
                                       Ticked(window, io_id::kStartDi23)};
    if (!TakesShortForm(deviceVersion)) {
        flags.push_back(Ticked(window, io_id::kStartDi21));
        flags.push_back(Ticked(window, io_id::kStartDi20));
    }
    flags.push_back(Ticked(window, io_id::kStartQ00));
    flags.push_back(Ticked(window, io_id::kStartQ01));
    return flags;
}

std::uint8_t High(unsigned value) {
    return static_cast<std::uint8_t>((value >> 8) & 0xFFU);
}

std::uint8_t Low(unsigned value) {
    return static_cast<std::uint8_t>(value & 0xFFU);
}

}  // namespace

void StartOrStopHighSpeed(app::MainContext& context, int checkBoxId) {
    kit::Dialog& window = context.window;
    const auto box = std::ranges::find(kBoxes, checkBoxId, &HighSpeedBox::id);
    // The caption is set before the module check, so it follows the tick even when the request is
    // refused.
    if (box != kBoxes.end()) {
        const char* verb = window.Check(checkBoxId) != 0 ? "停止" : "启动";
        window.SetText(checkBoxId, std::string(verb) + box->function);
    }
    if (!context.link.currentModule) {
        Refuse(context, kNoDevice);
        return;
    }
    const auto flags = StartFlags(window, context.link.moduleState.deviceVersion);
    context.engine.Queue(devlink::BuildFrame(context.link.currentModule->address,
                                             devlink::fn::kHighSpeedStart, flags),
                         kHighSpeedStartTag);
}

void WriteHighSpeedValues(app::MainContext& context) {
    if (!context.link.currentModule) {
        Refuse(context, kNoDevice);
        return;
    }
    const app::MainFields& f = context.fields;
    // High byte first: 1000 is 0x03E8 and goes out as 0x03, 0xE8.
    const std::array<std::uint8_t, 4> values = {High(f.highSpeedQ00), Low(f.highSpeedQ00),
                                                High(f.highSpeedQ01), Low(f.highSpeedQ01)};
    context.engine.Queue(devlink::BuildFrame(context.link.currentModule->address,
                                             devlink::fn::kHighSpeedValues, values),
                         devlink::tag::kHighSpeedValues);
}

}  // namespace module
