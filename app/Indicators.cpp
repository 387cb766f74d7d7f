/*
 * Maps control numbers to LED models in three colour groups. AttachIndicators has to run first:
 * the other two functions look the models up by control number and skip a number that has none.
 */
#include "app/Indicators.h"

#include <memory>
#include <vector>

#include "widgets/DynamicLed.h"

namespace app {
namespace {

std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

// 24 controls: 1017, 1020 to 1037, 1019 and 1059 to 1062. Number 1018 is not among them.
std::vector<int> InputIndicators() {
    std::vector<int> ids = {1017};
    for (int id : Range(1020, 1037)) ids.push_back(id);
    ids.push_back(1019);
    for (int id : Range(1059, 1062)) ids.push_back(id);
    return ids;
}

// 21 controls: the 19 from 1094 to 1112, then 1125 and 1126.
std::vector<int> OutputIndicators() {
    std::vector<int> ids = Range(1094, 1112);
    ids.push_back(1125);
    ids.push_back(1126);
    return ids;
}

void AttachSet(kit::Dialog& window, const std::vector<int>& ids, int colour) {
    for (int id : ids) {
        auto led = std::make_shared<widgets::CDynamicLED>();
        window.AttachCustom(id, led);
        led->Attach(colour, widgets::led::kRound, widgets::led::kDefaultPeriodMs,
                    widgets::led::kSteady);
        // Attach alone leaves the LED showing its on colour, so the state is set to 0 afterwards.
        led->SetState(0);
    }
}

}  // namespace

void AttachIndicators(kit::Dialog& window) {
    AttachSet(window, Range(1340, 1355), widgets::led::kBlue);
    AttachSet(window, InputIndicators(), widgets::led::kRed);
    AttachSet(window, OutputIndicators(), widgets::led::kGreen);
}

// Stops at 1354, so 1355, which AttachIndicators also makes blue, keeps its look and state.
void ResetFlashIndicators(kit::Dialog& window) {
    for (int id : Range(1340, 1354)) {
        if (auto* led = window.CustomAs<widgets::CDynamicLED>(id)) {
            led->Attach(widgets::led::kBlue, widgets::led::kRound, widgets::led::kDefaultPeriodMs,
                        widgets::led::kSteady);
        }
    }
}

void SetIndicator(kit::Dialog& window, int id, int state) {
    if (auto* led = window.CustomAs<widgets::CDynamicLED>(id)) led->SetState(state);
}

}  // namespace app
