#include "app/MainWindowTemplate.h"

#include <string>

#include "app/MainWindowIds.h"

namespace app {
namespace {

using kit::ControlKind;
using kit::ControlTemplate;
using kit::MakeControl;
using kit::MakeCustom;
namespace style = kit::style;

constexpr int kLabel = -1;

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

void AddHeader(std::vector<ControlTemplate>& c) {
    const auto centred = style::kCentre | style::kBorder;
    c.push_back(MakeControl(kLabel, ControlKind::Static, "通信次数", {7, 8, 34, 9}));
    c.push_back(MakeControl(id::kCommCount, ControlKind::Static, "", {42, 6, 40, 12}, centred));
    c.push_back(MakeControl(kLabel, ControlKind::Static, "出错次数", {88, 8, 34, 9}));
    c.push_back(MakeControl(id::kErrorCount, ControlKind::Static, "", {123, 6, 40, 12}, centred));
    c.push_back(MakeControl(kLabel, ControlKind::Static, "端口号", {172, 8, 26, 9}));
    c.push_back(MakeControl(id::kPortList, ControlKind::DropDown, "", {199, 6, 52, 120}));
    c.push_back(MakeControl(kLabel, ControlKind::Static, "硬件版号", {260, 8, 34, 9}));
    c.push_back(MakeControl(id::kHardwareVersion, ControlKind::Edit, "", {295, 6, 80, 12}));
}

void AddHidden(std::vector<ControlTemplate>& c) {
    const auto hidden = style::kHidden;
    c.push_back(MakeControl(id::kDateText, ControlKind::Edit, "", {0, 0, 60, 12}, hidden));
    c.push_back(MakeControl(id::kTimeText, ControlKind::Edit, "", {0, 0, 60, 12}, hidden));
    c.push_back(MakeControl(id::kPortListCopy, ControlKind::DropDown, "", {0, 0, 50, 100}, hidden));
    c.push_back(MakeControl(id::kPcBaudList, ControlKind::DropDown, "", {0, 0, 50, 100}, hidden,
                            {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    c.push_back(MakeControl(id::kModuleNames, ControlKind::ListBox, "", {0, 0, 50, 40}, hidden));
    c.push_back(MakeControl(id::kModuleType, ControlKind::DropDown, "", {0, 0, 50, 60}, hidden,
                            {"RAZ6100", "VOD6100"}));
    c.push_back(
        MakeControl(id::kSetEnd, ControlKind::CheckBox, "设置Set端", {0, 0, 50, 10}, hidden));
}

void AddRightButtons(std::vector<ControlTemplate>& c) {
    const struct {
        int id;
        const char* caption;
    } buttons[] = {
        {id::kReadParameters, "读模块参数"},  {id::kModifyParameters, "修改参数"},
        {id::kDownloadOrder, "下载订单参数"}, {id::kDownloadFinalTuning, "下载终调参数"},
        {id::kUploadParameters, "上传参数"},  {id::kRamTest, "RAM测试"},
        {id::kAqCalibration, "AQ自动校准"},   {id::kSlaveConfig, "从设备配置"},
        {id::kZigbeeConfig, "Zigbee配置"},    {id::kInitialise, "初始化"},
    };
    int y = 30;
    for (const auto& b : buttons) {
        c.push_back(MakeControl(b.id, ControlKind::Button, b.caption, {606, y, 66, 16}));
        y += 20;
    }
}

void AddInputs(std::vector<ControlTemplate>& c) {
    c.push_back(MakeControl(kLabel, ControlKind::GroupBox, "DI输入", {7, 250, 590, 40}));
    // I00 1017, I01-I18 1020-1037, I19 1019, I20-I23 1059-1062; labels I20-I23 are 1137-1140.
    for (int i = 0; i < 24; ++i) {
        const int led = i == 0 ? 1017 : i <= 18 ? 1019 + i : i == 19 ? 1019 : 1039 + i;
        const int label = i >= 20 ? id::kInputLabelI20 + (i - 20) : kLabel;
        const int x = 13 + i * 24;
        c.push_back(MakeControl(label, ControlKind::Static, "I" + TwoDigits(i), {x, 261, 18, 9},
                                style::kCentre));
        c.push_back(MakeCustom(led, "LED", {x + 4, 273, 10, 10}));
    }
}

void AddOutputs(std::vector<ControlTemplate>& c) {
    c.push_back(MakeControl(kLabel, ControlKind::GroupBox, "DO输出", {7, 294, 590, 48}));
    // LEDs Q00-Q18 1094-1112, Q19 1125, Q20 1126; buttons Q00-Q15 1038-1053, AQ0 1054,
    // AQ1 1055, Q18 1056, Q19 1123, Q20 1124.
    for (int q = 0; q < 21; ++q) {
        const int led = q <= 18 ? 1094 + q : 1106 + q;
        const int button = q <= 18 ? 1038 + q : 1104 + q;
        const std::string caption = q == 16 ? "AQ0" : q == 17 ? "AQ1" : "Q" + TwoDigits(q);
        const int x = 13 + q * 27;
        c.push_back(MakeCustom(led, "LED", {x + 7, 306, 10, 10}));
        c.push_back(MakeControl(button, ControlKind::Button, caption, {x, 320, 24, 14}));
    }
}

void AddCommandLines(std::vector<ControlTemplate>& c) {
    const struct {
        int id;
        const char* label;
        int y;
    } lines[] = {{id::kSentFrame, "发送命令：", 414},
                 {id::kReceivedFrame, "接收命令：", 430},
                 {id::kStatusLine, "信息状态：", 446}};
    for (const auto& l : lines) {
        c.push_back(MakeControl(kLabel, ControlKind::Static, l.label, {7, l.y + 2, 40, 9}));
        c.push_back(MakeControl(l.id, ControlKind::Edit, "", {48, l.y, 549, 12}, style::kReadOnly));
    }
}

void AddUpgrade(std::vector<ControlTemplate>& c) {
    c.push_back(MakeControl(kLabel, ControlKind::GroupBox, "升级程序", {7, 346, 590, 62}));
    c.push_back(MakeControl(id::kProgramPath, ControlKind::RichEdit, "", {13, 358, 450, 12}));
    c.push_back(MakeControl(id::kBrowse, ControlKind::Button, "浏览", {468, 357, 40, 14}));
    c.push_back(MakeControl(id::kUpgrade, ControlKind::Button, "升级", {512, 357, 40, 14}));
    c.push_back(MakeControl(id::kUpgradeProgress, ControlKind::Progress, "", {13, 375, 539, 10}));
    c.push_back(MakeControl(id::kUpgradeStatus, ControlKind::Static, "", {13, 390, 260, 9}));
    c.push_back(MakeControl(id::kBootVersion, ControlKind::Static, "", {280, 390, 200, 9}));
}

}  // namespace

kit::DialogTemplate MainWindowTemplate() {
    kit::DialogTemplate t;
    t.id = kMainWindowTemplateId;
    t.caption = "VOD6100 用户设置软件";
    t.width = 680;
    t.height = 470;
    AddHeader(t.controls);
    AddRightButtons(t.controls);
    AddInputs(t.controls);
    AddOutputs(t.controls);
    AddUpgrade(t.controls);
    AddCommandLines(t.controls);
    AddHidden(t.controls);
    return t;
}

}  // namespace app
