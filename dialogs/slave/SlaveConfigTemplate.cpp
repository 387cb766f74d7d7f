/*
 * Computes the layout of template 131 from a few widths and pitches. SlaveConfigTemplate stacks
 * one AddEntryRow per slave entry, then sets the status text and the three buttons under the last
 * row. Inside a row a RowCursor hands out rectangles from left to right, so the order of the calls
 * is the order on screen. Control ids come from slave_id, and code that looks up a control of an
 * entry has to use the same EntryBase arithmetic.
 */
#include "dialogs/slave/SlaveConfigTemplate.h"

#include <string>
#include <vector>

#include "dialogs/slave/SlaveEntry.h"

namespace dialogs {
namespace {

using kit::ControlKind;
using kit::MakeControl;
using kit::Rect;

constexpr int kMargin = 7;
constexpr int kRowPitch = 17;
constexpr int kRowHeight = 12;
constexpr int kGap = 4;
constexpr int kLabelWidth = 42;
constexpr int kEditWidth = 28;
constexpr int kTypeWidth = 58;
constexpr int kProtocolWidth = 74;  // "Modbus ACSII" whole in a CJK face
constexpr int kDropHeight = 120;    // a drop-down's rectangle includes its open list
// A row's rectangles and gaps run from x 7 to 549, so widening a column by more than 3 units
// pushes the "写入" button over the right edge.
constexpr int kDialogWidth = 552;
constexpr int kButtonHeight = 14;

// Places controls of one row from left to right.
class RowCursor {
  public:
    explicit RowCursor(int y) : y_(y) {}
    // The gap is added after the width: with x_ at 7, a width of 42 returns 7 to 49 and leaves x_
    // at 53. The height does not move the cursor.
    Rect Next(int width, int height = kRowHeight) {
        const Rect r{x_, y_, width, height};
        x_ += width + kGap;
        return r;
    }

  private:
    int x_ = kMargin;
    int y_;
};

void AddLabel(std::vector<kit::ControlTemplate>& controls, RowCursor& row, const char* text) {
    Rect r = row.Next(kLabelWidth);
    // Centres the 8-unit text in the 12-unit row, with 2 units above and 2 below.
    r.y += 2;
    r.height = 8;
    controls.push_back(MakeControl(-1, ControlKind::Static, text, r));
}

void AddEntryRow(std::vector<kit::ControlTemplate>& controls, std::size_t handle) {
    const int base = slave_id::EntryBase(handle);
    RowCursor row(kMargin + static_cast<int>(handle) * kRowPitch);
    Rect name = row.Next(42);  // "Handle_15" whole
    name.y += 2;
    name.height = 8;
    controls.push_back(
        MakeControl(-1, ControlKind::Static, "Handle_" + std::to_string(handle), name));
    AddLabel(controls, row, "设备地址：");
    controls.push_back(
        MakeControl(base + slave_id::kAddressEdit, ControlKind::Edit, {}, row.Next(kEditWidth)));
    AddLabel(controls, row, "扫描周期：");
    controls.push_back(
        MakeControl(base + slave_id::kPeriodEdit, ControlKind::Edit, {}, row.Next(kEditWidth)));
    AddLabel(controls, row, "扫描命令：");
    controls.push_back(
        MakeControl(base + slave_id::kCommandEdit, ControlKind::Edit, {}, row.Next(kEditWidth)));
    AddLabel(controls, row, "设备类型：");
    // The type list gets no items here. Whatever fills it must keep the order of kDeviceTypeNames,
    // because DeviceTypeCode works from the index.
    controls.push_back(MakeControl(base + slave_id::kTypeList, ControlKind::DropDown, {},
                                   row.Next(kTypeWidth, kDropHeight)));
    AddLabel(controls, row, "通信协议：");
    controls.push_back(MakeControl(base + slave_id::kProtocolList, ControlKind::DropDown, {},
                                   row.Next(kProtocolWidth, kDropHeight / 2), kit::style::kNone,
                                   {kProtocolNames.begin(), kProtocolNames.end()}));
    controls.push_back(
        MakeControl(slave_id::WriteButton(handle), ControlKind::Button, "写入", row.Next(30)));
}

}  // namespace

kit::DialogTemplate SlaveConfigTemplate() {
    kit::DialogTemplate t;
    t.id = 131;
    t.caption = "从设备配置";
    t.width = kDialogWidth;
    // 7 + 16 * 17 + 2 gives 281, so the dialog is 281 + 14 + 7 = 302 high.
    const int bottom = kMargin + static_cast<int>(kSlaveCount) * kRowPitch + 2;
    t.height = bottom + kButtonHeight + kMargin;
    for (std::size_t handle = 0; handle < kSlaveCount; ++handle) AddEntryRow(t.controls, handle);
    t.controls.push_back(MakeControl(slave_id::kStatus, ControlKind::Static, {},
                                     {kMargin, bottom + 2, 300, 10}, kit::style::kBorder));
    t.controls.push_back(MakeControl(slave_id::kReadAll, ControlKind::Button, "读配置信息",
                                     {kDialogWidth - 207, bottom, 60, kButtonHeight}));
    t.controls.push_back(MakeControl(slave_id::kRestoreDefaults, ControlKind::Button,
                                     "恢复默认配置",
                                     {kDialogWidth - 141, bottom, 64, kButtonHeight}));
    // Starts at 552 - 71 = 481 and ends at 545, which leaves the margin of 7 on the right.
    t.controls.push_back(MakeControl(slave_id::kClose, ControlKind::Button, "返回",
                                     {kDialogWidth - 71, bottom, 64, kButtonHeight}));
    return t;
}

}  // namespace dialogs
