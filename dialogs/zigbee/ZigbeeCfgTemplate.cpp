/*
 * Builds template 134 from fixed coordinates, with helpers that append one area of the dialog
 * after another to the same control list. Where controls repeat, their ids count up from a first
 * id, and CZigbeeCfgDlg::DoDataExchange walks the same runs, so the position in a run decides
 * which byte, role or channel a control stands for. The template has the expanded height; the
 * dialog shrinks itself on opening and shows the hidden controls when the test or the network type
 * calls for them.
 */
#include "dialogs/zigbee/ZigbeeCfgTemplate.h"

#include <string>
#include <utility>
#include <vector>

namespace dialogs {
namespace {

using kit::ControlKind;
using kit::ControlTemplate;
using kit::MakeControl;
namespace style = kit::style;
namespace id = zigbee_id;

constexpr int kWidth = 300;
constexpr int kLabelX = 152;  // labels beside the role radios
constexpr int kFieldX = 200;
constexpr int kFieldWidth = 93;

using Rows = std::vector<ControlTemplate>;

void Add(Rows& rows, int controlId, ControlKind kind, std::string caption, kit::Rect rect,
         unsigned styles = style::kNone) {
    rows.push_back(MakeControl(controlId, kind, std::move(caption), rect, styles));
}

// Eight byte edits in a frame, byte 0 on the left.
void AddByteRow(Rows& rows, const char* caption, int firstId, int y) {
    Add(rows, -1, ControlKind::GroupBox, caption, {7, y, 286, 30});
    for (int i = 0; i < 8; ++i) {
        // Byte 7 sits at x 15 + 7 * 34 = 253 and ends at 283, inside the frame's right edge at
        // 293.
        Add(rows, firstId + i, ControlKind::Edit, "", {15 + i * 34, y + 12, 30, 12},
            style::kNumber);
    }
}

void AddRoles(Rows& rows) {
    const char* const roles[kRoleCount] = {" ZigBee协调器", " ZigBee路由", "ZigBee终端设备",
                                           " 非ZigBee设备"};
    Add(rows, -1, ControlKind::GroupBox, "", {7, 75, 136, 62});
    for (int i = 0; i < kRoleCount; ++i) {
        // i is also the role value the dialog stores, so the captions cannot be reordered on their
        // own. Only the first radio carries kGroup; on a later one it would split the set in two.
        Add(rows, id::kFirstRole + i, ControlKind::Radio, roles[i], {15, 87 + i * 13, 120, 10},
            i == 0 ? style::kGroup : style::kNone);
    }
}

// Network type, device number, enable and chain address beside the roles. The first label
// ends the group of role radios.
void AddNetwork(Rows& rows) {
    Add(rows, -1, ControlKind::Static, "网络类型", {kLabelX, 80, 44, 10}, style::kGroup);
    // The item's index is what the dialog stores as the network type, so an item inserted in the
    // middle would shift the meaning of the values after it.
    rows.push_back(MakeControl(id::kNetworkType, ControlKind::DropDown, "",
                               {kFieldX, 78, kFieldWidth, 100}, style::kNone,
                               {"星型", "链1型", "链2型", "链3型", "链4型", "网型"}));
    Add(rows, -1, ControlKind::Static, "设备编号", {kLabelX, 96, 44, 10});
    Add(rows, id::kDeviceNumber, ControlKind::Edit, "", {kFieldX, 94, kFieldWidth, 12},
        style::kNumber);
    Add(rows, -1, ControlKind::Static, "ZigBee使能", {kLabelX, 112, 44, 10});
    Add(rows, id::kEnabled, ControlKind::CheckBox, "", {kFieldX, 112, 10, 10});
    // Has an id of its own, unlike the labels above, because the dialog shows and hides it
    // together with its edit.
    Add(rows, id::kChainAddressLabel, ControlKind::Static, "链中地址", {kLabelX, 128, 44, 10},
        style::kHidden);
    Add(rows, id::kChainAddress, ControlKind::Edit, "", {kFieldX, 126, kFieldWidth, 12},
        style::kNumber | style::kHidden);
}

// Four rows of four channels.
void AddChannels(Rows& rows) {
    const char* const rowCaptions[] = {"0~3号", "4~7号", "8~11号", "12~15号"};
    Add(rows, -1, ControlKind::GroupBox, "传输通道使能", {7, 141, 286, 72});
    for (int row = 0; row < 4; ++row) {
        const int y = 154 + row * 14;
        Add(rows, -1, ControlKind::Static, rowCaptions[row], {15, y, 40, 10});
        // Row 2, column 3 is channel 2 * 4 + 3 = 11, at x 232 and y 182.
        for (int column = 0; column < 4; ++column) {
            Add(rows, id::kFirstChannel + row * 4 + column, ControlKind::CheckBox, "",
                {64 + column * 56, y, 10, 10});
        }
    }
}

void AddButtons(Rows& rows) {
    const struct {
        int id;
        const char* caption;
    } buttons[] = {{id::kUpload, "上载"},
                   {id::kDownload, "下载"},
                   {id::kTest, "测试"},
                   {id::kAdvanced, "↓高级↓"},
                   {id::kClose, "退出"}};
    Add(rows, id::kTestProgress, ControlKind::Progress, "", {7, 220, 286, 10}, style::kHidden);
    int x = 7;
    // The step of 59 puts the fifth button at 7 + 4 * 59 = 243, so it ends at 293 like the frames
    // above.
    for (const auto& b : buttons) {
        Add(rows, b.id, ControlKind::Button, b.caption, {x, 264, 50, 16});
        x += 59;
    }
}

// Below the collapsed height: the timing values.
void AddAdvanced(Rows& rows) {
    const struct {
        int id;
        const char* caption;
        int x;
        int y;
    } fields[] = {{id::kReadInterval, "读时间间隔", 15, 309},
                  {id::kWriteInterval, "写时间间隔", 155, 309},
                  {id::kMaxWaitCount, "最大等待次数", 15, 324},
                  {id::kSelfCheckTime, "在线自检时间", 155, 324}};
    // The buttons end at y 280 and this frame begins at 296, so the collapsed window's edge has to
    // fall between the two.
    Add(rows, id::kAdvancedGroup, ControlKind::GroupBox, "高级参数", {7, 296, 286, 44});
    int label = id::kFirstAdvancedLabel;
    for (const auto& f : fields) {
        Add(rows, label++, ControlKind::Static, f.caption, {f.x, f.y + 2, 50, 10});
        Add(rows, f.id, ControlKind::Edit, "", {f.x + 52, f.y, 76, 12}, style::kNumber);
    }
}

}  // namespace

kit::DialogTemplate ZigbeeCfgTemplate() {
    kit::DialogTemplate t;
    t.id = 134;
    t.caption = " ZigBee设备配置";
    t.width = kWidth;
    t.height = kExpandedHeight;
    AddByteRow(t.controls, "MAC地址", id::kFirstMac, 7);
    AddByteRow(t.controls, "ExPandID", id::kFirstExtendedPanId, 41);
    AddRoles(t.controls);
    // Has to follow AddRoles directly, or controls added in between would join the group of the
    // role radios.
    AddNetwork(t.controls);
    AddChannels(t.controls);
    AddButtons(t.controls);
    AddAdvanced(t.controls);
    return t;
}

}  // namespace dialogs
