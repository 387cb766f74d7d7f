/*
 * Builds the AQ calibration dialog's template in code, as a list of control rows with fixed
 * positions. AutoAdjustTemplate hands one vector through the helpers, each of which appends its
 * part: the top line, three framed groups, then the information box and the address line. The
 * groups share one layout routine that works out its height from its contents, so that the next
 * frame can be placed below. The automatic buttons are enabled in a separate pass, which has to
 * follow the groups because it changes rows already in the list.
 */
#include "dialogs/calibration/AutoAdjustTemplate.h"

#include <string>
#include <utility>
#include <vector>

namespace calibration {
namespace {

using kit::ControlKind;
using kit::MakeControl;
namespace style = kit::style;
namespace id = adjust_id;
using Rows = std::vector<kit::ControlTemplate>;

// Edits are 12 high, so this leaves a gap of 4 between rows.
constexpr int kRowHeight = 16;
// The right edit starts at 98 and ends at 142, inside the frame's width of 150. A wider edit would
// also run into its neighbour, since the left one starts at 48 and has 50 to spare.
constexpr int kEditWidth = 44;
constexpr int kButtonWidth = 50;

// The rectangle is x, y, width, height. Labels and frames pass -1 as their id.
void Add(Rows& rows, int controlId, ControlKind kind, std::string caption, kit::Rect rect,
         unsigned styles = style::kNone) {
    rows.push_back(MakeControl(controlId, kind, std::move(caption), rect, styles));
}

// Verification rows are read-only: only the instrument fills them. The calibration points may
// also be typed (a reading taken with another meter).
struct EditRow {
    const char* label;
    int aq0;
    int aq1;
    // A row that names no styles is read-only; a row meant for typing has to say kTyped.
    unsigned styles = style::kReadOnly;
};
constexpr unsigned kTyped = style::kNone;

// A frame with a row per pair of edits (AQ0 left, AQ1 right), the group's buttons below.
struct Group {
    const char* caption;
    std::vector<EditRow> rows;
    // Control id and caption, laid out in this order from left to right, two to a line.
    std::vector<std::pair<int, const char*>> buttons;
};

// Returns the y at which a group below may start, 6 under the frame. For the voltage group with 4
// rows and 7 buttons: (7 + 1) / 2 = 4 button lines, height 14 + 64 + 72 = 150, so from y 40 it
// returns 196.
int AddGroup(Rows& rows, const Group& group, int x, int y) {
    const int buttonRows = static_cast<int>((group.buttons.size() + 1) / 2);
    const int height = 14 + static_cast<int>(group.rows.size()) * kRowHeight + buttonRows * 18;
    Add(rows, -1, ControlKind::GroupBox, group.caption, {x, y, 150, height});
    // The rows start 12 below the frame's top, clear of its caption. After the loop rowY stands
    // just below the last row, which is where the buttons begin.
    int rowY = y + 12;
    for (const EditRow& row : group.rows) {
        Add(rows, -1, ControlKind::Static, row.label, {x + 6, rowY + 2, 40, 10});
        Add(rows, row.aq0, ControlKind::Edit, "", {x + 48, rowY, kEditWidth, 12}, row.styles);
        Add(rows, row.aq1, ControlKind::Edit, "", {x + 98, rowY, kEditWidth, 12}, row.styles);
        rowY += kRowHeight;
    }
    for (std::size_t i = 0; i < group.buttons.size(); ++i) {
        const int column = static_cast<int>(i % 2);
        const int line = static_cast<int>(i / 2);
        Add(rows, group.buttons[i].first, ControlKind::Button, group.buttons[i].second,
            {x + 6 + column * 72, rowY + line * 18, kButtonWidth + 16, 15}, style::kDisabled);
    }
    return y + height + 6;
}

void AddGroups(Rows& rows) {
    const Group current{"AQ(mA)",
                        {{"零:", id::kMaZero0, id::kMaZero1, kTyped},
                         {"满:", id::kMaFull0, id::kMaFull1, kTyped},
                         {"20:", id::kVerify20mA0, id::kVerify20mA1},
                         {"10:", id::kVerify10mA0, id::kVerify10mA1},
                         {"0:", id::kVerify0mA0, id::kVerify0mA1}},
                        {{id::kAutoCalibrateMa, "自动校准"},
                         {id::kAutoVerifyMa, "自动验证"},
                         {id::kMaCalibrateFull, "校准满度"},
                         {id::kMaCalibrateZero, "校准零点"},
                         {id::kMaWriteZeroFull, "写零满"},
                         {id::kMaVerify20, "验证20"},
                         {id::kMaVerify10, "验证10"},
                         {id::kMaVerify0, "验证0"}}};
    const Group voltage{"AQ(V)",
                        {{"零:", id::kVZero0, id::kVZero1, kTyped},
                         {"满:", id::kVFull0, id::kVFull1, kTyped},
                         {"10:", id::kVerify10V0, id::kVerify10V1},
                         {"5:", id::kVerify5V0, id::kVerify5V1}},
                        {{id::kAutoCalibrateV, "自动校准"},
                         {id::kAutoVerifyV, "自动验证"},
                         {id::kVCalibrateFull, "校准满度"},
                         {id::kVCalibrateZero, "校准零点"},
                         {id::kVWriteZeroFull, "写零满"},
                         {id::kVVerify10, "验证10"},
                         {id::kVVerify5, "验证5"}}};
    const Group switched{
        "DQ(V)",
        {{"高电平:", id::kDqHigh0, id::kDqHigh1}, {"低电平:", id::kDqLow0, id::kDqLow1}},
        {{id::kAutoVerifyDq, "自动验证"},
         {id::kDqVerifyHigh, "高验证"},
         {id::kDqVerifyLow, "低验证"}}};
    // The left frame spans 7 to 157 and the right column starts at 163. The return value is not
    // needed, as no group follows below this one.
    AddGroup(rows, current, 7, 40);
    const int below = AddGroup(rows, voltage, 163, 40);
    // Starts at 196 with a height of 82 and so ends at 278, above the address line at 286. Another
    // row or button line in the right column would use up that gap.
    AddGroup(rows, switched, 163, below);
}

// The template's automatic buttons start enabled, the manual ones disabled.
void EnableAutomatic(Rows& rows) {
    for (kit::ControlTemplate& row : rows) {
        for (int automatic : kAutomaticButtons) {
            // Clears the disabled bit alone and keeps the other styles. AddGroup gives it to all
            // its buttons, so a button missing from kAutomaticButtons stays disabled.
            if (row.id == automatic) row.styles &= ~style::kDisabled;
        }
    }
}

void AddTop(Rows& rows) {
    // The group style here and the next one, on the "AQ0:" label, enclose both radio buttons, so
    // the order of these rows matters.
    Add(rows, id::kAutoRadio, ControlKind::Radio, "自动", {7, 7, 40, 10}, style::kGroup);
    Add(rows, id::kManualRadio, ControlKind::Radio, "手动", {50, 7, 40, 10});
    Add(rows, id::kSetpoint0, ControlKind::Edit, "", {100, 5, 44, 12}, style::kReadOnly);
    Add(rows, id::kSetpoint1, ControlKind::Edit, "", {150, 5, 44, 12}, style::kReadOnly);
    // The list order is voltage, current, switched, whereas the reading tables go by current,
    // voltage, switched. A selected index is therefore not an output type: index 0 is voltage here
    // but the first table row is current.
    const std::vector<std::string> types = {"电压型", "电流型", "开关型"};
    Add(rows, -1, ControlKind::Static, "AQ0:", {7, 24, 20, 10}, style::kGroup);
    // Built with MakeControl directly, because Add has no parameter for the list's items.
    rows.push_back(MakeControl(id::kAq0Type, ControlKind::DropDown, "", {28, 22, 60, 80},
                               style::kNone, types));
    Add(rows, -1, ControlKind::Static, "AQ1:", {95, 24, 20, 10});
    rows.push_back(MakeControl(id::kAq1Type, ControlKind::DropDown, "", {116, 22, 60, 80},
                               style::kNone, types));
    Add(rows, id::kSetCurrent, ControlKind::Button, "设置电流型", {200, 4, 56, 15});
    Add(rows, id::kSetVoltage, ControlKind::Button, "设置电压型", {200, 21, 56, 15});
    Add(rows, id::kSetSwitched, ControlKind::Button, "设置DQ型", {260, 4, 50, 15});
    Add(rows, -1, ControlKind::Static, "设置完类型别忘换跳线帽！", {260, 24, 110, 10});
}

// The information box fills the space right of the groups, from 320 to 440 of the dialog's 448.
// The address edits end at 298 of 304.
void AddBottom(Rows& rows) {
    Add(rows, -1, ControlKind::Static, "信息:", {320, 40, 30, 10});
    Add(rows, id::kInformation, ControlKind::Edit, "", {320, 52, 120, 60},
        style::kReadOnly | style::kMultiLine);
    Add(rows, -1, ControlKind::Static, "设置完类型别忘换跳线帽！", {320, 120, 120, 10});
    Add(rows, -1, ControlKind::Static, "电压:", {7, 288, 26, 10});
    Add(rows, id::kVoltageAddress, ControlKind::Edit, "", {34, 286, 80, 12}, style::kReadOnly);
    Add(rows, -1, ControlKind::Static, "电流:", {125, 288, 26, 10});
    Add(rows, id::kCurrentAddress, ControlKind::Edit, "", {152, 286, 80, 12}, style::kReadOnly);
}

}  // namespace

kit::DialogTemplate AutoAdjustTemplate() {
    kit::DialogTemplate t;
    t.id = 104;
    t.caption = "AQ校准";
    t.width = 448;
    t.height = 304;
    AddTop(t.controls);
    AddGroups(t.controls);
    EnableAutomatic(t.controls);
    AddBottom(t.controls);
    return t;
}

}  // namespace calibration
