// The main window's template: every control inside the window and no two visible controls on
// top of each other (group boxes are frames around others and do not count).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/MainWindowTemplate.h"

namespace {

bool Overlap(const kit::Rect& a, const kit::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The area a control covers when closed: a drop-down's template height includes its list.
kit::Rect Covered(const kit::ControlTemplate& c) {
    kit::Rect r = c.rect;
    if (c.kind == kit::ControlKind::DropDown) r.height = 12;
    return r;
}

std::string Name(const kit::ControlTemplate& c) {
    return std::to_string(c.id) + " \"" + c.caption + "\"";
}

TEST(MainWindowLayout, VisibleControlsLieInsideTheWindowWithoutOverlapping) {
    const kit::DialogTemplate t = app::MainWindowTemplate();
    EXPECT_EQ(t.width, 680);
    EXPECT_EQ(t.height, 470);
    std::vector<const kit::ControlTemplate*> visible;
    for (const auto& c : t.controls) {
        const kit::Rect r = Covered(c);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= t.width && r.y + r.height <= t.height)
            << Name(c);
        if ((c.styles & kit::style::kHidden) == 0 && c.kind != kit::ControlKind::GroupBox) {
            visible.push_back(&c);
        }
    }
    for (std::size_t i = 0; i < visible.size(); ++i) {
        for (std::size_t k = i + 1; k < visible.size(); ++k) {
            EXPECT_FALSE(Overlap(Covered(*visible[i]), Covered(*visible[k])))
                << Name(*visible[i]) << " and " << Name(*visible[k]);
        }
    }
}

TEST(MainWindowLayout, EveryControlIdAppearsOnce) {
    std::set<int> seen;
    for (const auto& c : app::MainWindowTemplate().controls) {
        if (c.id < 0) continue;
        EXPECT_TRUE(seen.insert(c.id).second) << c.id;
    }
    // The catalogue: 24 inputs, 21 outputs with their buttons, 16 flash indicators and the rest.
    for (int id : {1017, 1019, 1037, 1059, 1062, 1094, 1112, 1125, 1126, 1038, 1056, 1123, 1124,
                   1340, 1355, 1358, 1008, 1009, 1010, 1018, 1086, 1172, 1171, 1162, 1166}) {
        EXPECT_TRUE(seen.count(id)) << id;
    }
}

}  // namespace
