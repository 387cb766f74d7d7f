/*
 * Describes the main window's layout as data: a dialog template of 680 by 470 units with a flat
 * list of controls. MainWindowTemplate calls one function per area of the window, and each appends
 * its controls through Rows, which writes straight into the template's list. Positions are
 * absolute, so a group box merely frames its controls and moving it does not move them. The ids
 * are the link to the rest of the program: data exchange, handlers and indicators find a control
 * by the number given here.
 */
#include "app/MainWindowTemplate.h"

#include <string>
#include <vector>

#include "app/MainWindowIds.h"

namespace app {
namespace {

using kit::ControlKind;
using kit::ControlTemplate;
using kit::MakeControl;
using kit::MakeCustom;
namespace style = kit::style;

// Shared by the group boxes and nearly all captions, so it cannot single out a control. A caption
// that code has to hide or change needs an id of its own.
constexpr int kLabel = -1;

// Builds the rows of the template in reading order; one helper per kind of control.
class Rows {
  public:
    // Keeps a reference and copies nothing, so the vector must outlive this object.
    explicit Rows(std::vector<ControlTemplate>& rows) : rows_(rows) {}

    void Label(std::string text, int x, int y, int w, unsigned styles = style::kNone) {
        rows_.push_back(
            MakeControl(kLabel, ControlKind::Static, std::move(text), {x, y, w, 8}, styles));
    }
    // Starts blank and has an id, because its text is filled in at run time. The height comes
    // after the styles, so a caller that changes just the height must still pass style::kNone, as
    // AddUpgrade does.
    void Text(int id, int x, int y, int w, unsigned styles = style::kNone, int h = 12) {
        rows_.push_back(MakeControl(id, ControlKind::Static, "", {x, y, w, h}, styles));
    }
    void Edit(int id, int x, int y, int w, unsigned styles = style::kNone) {
        rows_.push_back(MakeControl(id, ControlKind::Edit, "", {x, y, w, 12}, styles));
    }
    void Button(int id, std::string caption, int x, int y, int w, int h = 14,
                unsigned styles = style::kNone) {
        rows_.push_back(
            MakeControl(id, ControlKind::Button, std::move(caption), {x, y, w, h}, styles));
    }
    void Check(int id, std::string caption, int x, int y, int w, unsigned styles = style::kNone) {
        rows_.push_back(
            MakeControl(id, ControlKind::CheckBox, std::move(caption), {x, y, w, 10}, styles));
    }
    void Drop(int id, int x, int y, int w, std::vector<std::string> items,
              unsigned styles = style::kNone) {
        // The height of 100 is more than the closed field takes, as AddPort stacks its drop-downs
        // 14 units apart; it leaves room for the opened list.
        rows_.push_back(
            MakeControl(id, ControlKind::DropDown, "", {x, y, w, 100}, styles, std::move(items)));
    }
    void Group(std::string caption, int x, int y, int w, int h) {
        rows_.push_back(
            MakeControl(kLabel, ControlKind::GroupBox, std::move(caption), {x, y, w, h}));
    }
    void Led(int id, int x, int y, int size = 10, unsigned styles = style::kNone) {
        rows_.push_back(MakeCustom(id, "LED", {x, y, size, size}, styles));
    }
    // For kinds without a helper of their own, such as the rich edit and the progress bar, and for
    // captions that need an id.
    void Add(ControlTemplate t) { rows_.push_back(std::move(t)); }

  private:
    std::vector<ControlTemplate>& rows_;
};

// "I05", "Q17": a letter and a two-digit number.
std::string Numbered(char letter, int n) {
    std::string text(1, letter);
    // Pads to two digits: 5 becomes "05" and 17 stays as it is. The callers pass 0 to 23, so a
    // sign or a third digit does not occur.
    if (n < 10) text += '0';
    text += std::to_string(n);
    return text;
}

// The value boxes are as tall as an edit with its frame and a line of a CJK face; the edits
// hold a whole device number (14 digits) and hardware version (16 characters).
void AddHeader(Rows& r) {
    // The three kinds of control share one centre line at y = 10: boxes run from 3 to 17, edits
    // from 4 to 16 and captions from 6 to 14. Changing a height means moving y by half the
    // difference.
    const unsigned box = style::kCentre | style::kBorder;
    constexpr int kBoxHeight = 14;
    r.Label("通信次数", 4, 6, 34);
    r.Text(id::kCommCount, 38, 3, 36, box, kBoxHeight);
    r.Label("出错次数", 78, 6, 34);
    r.Text(id::kErrorCount, 112, 3, 36, box, kBoxHeight);
    r.Label("硬地址", 152, 6, 26);
    r.Text(id::kHardAddress, 178, 3, 24, box, kBoxHeight);
    r.Label("电池", 206, 6, 18);
    r.Text(id::kBattery, 224, 3, 24, box, kBoxHeight);
    r.Label("V", 250, 6, 8);
    r.Label("设备序号", 260, 6, 34);
    r.Edit(id::kDeviceNumber, 294, 4, 68);
    r.Label("内部版本号", 364, 6, 42);
    r.Text(id::kInternalVersion, 406, 3, 40, box, kBoxHeight);
    r.Label("端口号", 450, 6, 26);
    // Empty on purpose: RefreshPortLists fills it at start and again each time it is opened.
    r.Drop(id::kPortList, 476, 4, 50, {});
    r.Label("硬件版号", 530, 6, 34);
    r.Edit(id::kHardwareVersion, 564, 4, 88);
}

void AddModuleInformation(Rows& r) {
    r.Group("模块信息", 8, 28, 132, 152);
    const char* const aqModes[] = {"电压", "电流", "开出"};
    // Both AQ drop-downs get a copy of this list, so an index means the same mode in each.
    const std::vector<std::string> modes(std::begin(aqModes), std::end(aqModes));
    r.Label("软 地 址：", 14, 42, 44);
    r.Edit(id::kSoftAddress, 60, 40, 74);
    r.Label("序 列 号：", 14, 62, 44);
    r.Edit(id::kSerialNumber, 60, 60, 74);
    r.Label("生产日期：", 14, 82, 44);
    r.Edit(id::kProductionDate, 60, 80, 56);
    r.Button(id::kDatePicker, "...", 118, 80, 16, 12);
    r.Label("生产时间：", 14, 102, 44);
    r.Edit(id::kProductionTime, 60, 100, 74);
    r.Button(id::kPcTimeIntoProduction, "输入当前时间", 60, 119, 74);
    r.Label("AQ0设置：", 14, 142, 44);
    r.Drop(id::kAq0Mode, 60, 140, 74, modes);
    r.Label("AQ1设置：", 14, 162, 44);
    r.Drop(id::kAq1Mode, 60, 160, 74, modes);
}

// Listed in the order of the rows from top to bottom and filled by position. Since all are ints, a
// swapped pair compiles and puts an id on the wrong field.
struct PortIds {
    int interval, baud, dataBits, stopBits, role, parity, protocol, wait, errors, timeInterval;
};

void AddPort(Rows& r, const char* caption, int x, const PortIds& ids,
             const std::vector<std::string>& bauds) {
    r.Group(caption, x, 28, 132, 152);
    // For the first port x is 144, which gives captions at 150, fields at 192 and units at 250. A
    // field of 56 ends at 248, just short of its unit; the protocol field of 80 ends at 272,
    // inside the group's edge at 276.
    const int label = x + 6;
    const int field = x + 48;
    const int unit = x + 106;
    int y = 38;
    // Adds the caption and returns the row's y, so it can stand in the argument list of the field
    // it belongs to. The caption therefore comes before its field in the control list. It leaves y
    // unchanged, so the order in which arguments are evaluated does not matter; each row is ended
    // by the explicit step of 14.
    const auto row = [&](const char* text) {
        r.Label(text, label, y + 2, 40);
        return y;
    };
    r.Edit(ids.interval, field, row("间隔时间"), 56, style::kNumber);
    r.Label("ms", unit, y + 2, 20);
    y += 14;
    r.Drop(ids.baud, field, row("波特率"), 56, bauds);
    y += 14;
    r.Drop(ids.dataBits, field, row("数据位"), 56, {"8", "7"});
    y += 14;
    r.Drop(ids.stopBits, field, row("停止位"), 56, {"1", "2"});
    y += 14;
    r.Drop(ids.role, field, row("主从口"), 56, {"从口", "主口"});
    y += 14;
    r.Drop(ids.parity, field, row("校验位"), 56,
           {"无校验", "奇校验", "偶校验", "Space校验", "Mark校验"});
    y += 14;
    // The widest items of the group: the field runs on where the other rows have their unit.
    r.Drop(ids.protocol, field, row("协  议"), 80, {"ModBus RTU", "ModBus ASCII", "ZigBee", "USS"});
    y += 14;
    r.Edit(ids.wait, field, row("等待时间"), 56, style::kNumber);
    r.Label("ms", unit, y + 2, 20);
    y += 14;
    r.Edit(ids.errors, field, row("错误次数"), 56, style::kNumber);
    y += 14;
    r.Edit(ids.timeInterval, field, row("时间间隔"), 56, style::kNumber);
    r.Label("ms", unit, y + 2, 20);
}

void AddSystemSettings(Rows& r) {
    // This frame encloses the module, port and other settings groups, which are placed with window
    // coordinates of their own. It ends at x = 420 and y = 214, so a group that grows past that
    // leaves the frame.
    r.Group("系统设置", 4, 18, 416, 196);
    AddModuleInformation(r);
    const std::vector<std::string> baudsCommon = {"1200",  "2400",  "4800",  "9600",
                                                  "19200", "38400", "57600", "115200"};
    // Each port extends its own copy, so items added for one do not appear in the other. Indexes 0
    // to 7 mean the same rate on both ports.
    std::vector<std::string> bauds1 = baudsCommon;
    bauds1.insert(bauds1.end(), {"500K", "1M"});
    std::vector<std::string> bauds2 = baudsCommon;
    bauds2.insert(bauds2.end(), {"500", "1M"});
    // Interval, wait, error count and time interval (1153, 1157, 1151 and 1155 here) must match
    // the ids in DoDataExchange, which lists them in a different order. The six ids between
    // interval and wait are drop-downs and take no part in that exchange.
    AddPort(r, "串口1设置", 144, {1153, 1013, 1077, 1078, 1084, 1087, 1079, 1157, 1151, 1155},
            bauds1);
    AddPort(r, "串口2设置", 284, {1154, 1080, 1081, 1082, 1085, 1088, 1083, 1161, 1160, 1168},
            bauds2);
    r.Group("其它设置", 8, 184, 408, 26);
    r.Label("自恢复控制字", 14, 196, 50);
    r.Edit(id::kRecoveryWord, 66, 194, 44, style::kNumber);
    r.Label("自恢复扫描时间间隔", 118, 196, 74);
    r.Edit(id::kRecoveryScan, 194, 194, 44, style::kNumber);
    r.Label("ms", 240, 196, 14);
    r.Label("DI防抖时间", 262, 196, 44);
    r.Edit(id::kDebounce, 308, 194, 44, style::kNumber);
    r.Label("(0.1ms)", 354, 196, 32);
}

void AddClock(Rows& r) {
    r.Group("实时时钟", 424, 18, 182, 58);
    r.Edit(id::kClockYear, 430, 28, 28);
    r.Edit(id::kClockMonth, 462, 28, 18);
    r.Edit(id::kClockDay, 484, 28, 18);
    r.Label("年-月-日", 508, 30, 40);
    r.Edit(id::kClockHour, 430, 43, 28);
    r.Edit(id::kClockMinute, 462, 43, 18);
    r.Edit(id::kClockSecond, 484, 43, 18);
    r.Label("时:分:秒", 508, 45, 40);
    r.Label("星期", 430, 60, 18);
    // The week starts on Monday: index 0 is Monday and index 6 is Sunday.
    r.Drop(id::kClockWeekday, 450, 58, 30, {"一", "二", "三", "四", "五", "六", "日"});
    r.Button(id::kClockRead, "读取", 508, 57, 44);
    r.Button(id::kClockWrite, "写入", 556, 57, 44);
}

void AddHighSpeed(Rows& r) {
    r.Group("高速输入输出", 424, 78, 182, 92);
    // A table is used because the ids follow no sequence: DI20 and DI21 have 1339 and 1338, while
    // DI22 has 1330.
    const struct {
        const char* caption;
        int edit;
        int start;
        const char* startCaption;
    } inputs[] = {{"DI20", 1339, 1337, "启动DI20高速输入"},
                  {"DI21", 1338, 1336, "启动DI21高速输入"},
                  {"DI22", 1330, 1326, "启动DI22高速输入"},
                  {"DI23", 1331, 1335, "启动DI23高速输入"}};
    for (int i = 0; i < 4; ++i) {
        // The edits stand in one row of four, the check boxes in two rows of two. For DI23, i is
        // 3: its edit is at x = 562, its check box at x = 518 and y = 142. The two output check
        // boxes below continue that grid at y = 154.
        const int x = 430 + i * 44;
        r.Label(inputs[i].caption, x, 88, 40, style::kCentre);
        r.Edit(inputs[i].edit, x, 98, 40, style::kNumber);
        r.Check(inputs[i].start, inputs[i].startCaption, 430 + (i % 2) * 88, 130 + (i / 2) * 12,
                86);
    }
    r.Label("Q0.0", 430, 116, 20);
    r.Edit(id::kHighSpeedQ00, 452, 114, 40, style::kNumber);
    r.Label("Q0.1", 496, 116, 20);
    r.Edit(id::kHighSpeedQ01, 518, 114, 40, style::kNumber);
    r.Button(id::kHighSpeedWrite, "写入", 562, 113, 40);
    r.Check(1328, "启动Q0.0高速输出", 430, 154, 86);
    r.Check(1329, "启动Q0.1高速输出", 518, 154, 86);
}

void AddLampTest(Rows& r) {
    r.Group("灯板测试", 424, 172, 88, 38);
    r.Check(id::kRunLedTest, "Run 灯测试", 430, 188, 76);
    // Starts at x = 520, past the group's right edge at 512, so it stands beside the lamp test and
    // not in it.
    r.Check(id::kForceRun, "强制运行", 520, 188, 70);
}

void AddRightButtons(Rows& r) {
    const struct {
        int id;
        const char* caption;
    } buttons[] = {
        {id::kReadParameters, "读模块参数"},  {id::kModifyParameters, "修改参数"},
        {id::kDownloadOrder, "下载订单参数"}, {id::kDownloadFinalTuning, "下载终调参数"},
        {id::kUploadParameters, "上传参数"},  {id::kRamTest, "RAM测试"},
        {id::kAqCalibration, "AQ自动校准"},
    };
    // Seven buttons at a pitch of 16 end at y = 129, just above the flash group at 132. One more
    // would run into that group.
    int y = 18;
    for (const auto& b : buttons) {
        r.Button(b.id, b.caption, 610, y, 66, 15);
        y += 16;
    }
}

void AddFlashIndicators(Rows& r) {
    r.Group("Flash参数指示", 610, 132, 66, 122);
    const struct {
        int led;
        const char* label;
        int button;  // a button instead of the label, or 0
    } rows[] = {{1340, "系统参数", 0},   {1341, "从设备参数", 0},  {1342, "控制参数", 1363},
                {1343, "描述参数", 0},   {1344, "设备参数", 0},    {1345, "冗余参数", 1360},
                {1346, "ZigBee参数", 0}, {1347, "SM区参数", 1361}, {1354, "转发参数", 0}};
    // Nine rows of 12 start here, the last at y = 239, and the group ends at 254. A row with a
    // button id gets a button in place of the caption, with the indicator still on its left.
    int y = 143;
    for (const auto& row : rows) {
        r.Led(row.led, 614, y + 1, 8);
        if (row.button != 0) {
            r.Button(row.button, row.label, 624, y, 50, 11);
        } else {
            r.Label(row.label, 626, y + 1, 48);
        }
        y += 12;
    }
    // Indicators for flags the module reports but the window does not show.
    for (int led : {1348, 1349, 1350, 1351, 1352, 1353, 1355}) {
        r.Led(led, 614, 144, 8, style::kHidden);
    }
}

void AddInputs(Rows& r) {
    r.Group("DI输入", 4, 216, 602, 38);
    // I00 1017, I01-I18 1020-1037, I19 1019, I20-I23 1059-1062; labels I20-I23 are 1137-1140.
    for (int i = 0; i < 24; ++i) {
        // The exceptions must be tested as written, since the ids are not consecutive. The formula
        // 1019 + i gives 1037 for I18, but for I00 it would give 1019, which is I19's LED, and for
        // I19 it would give 1038, which is the button of Q00. I20 to I23 become 1059 to 1062.
        const int led = i == 0 ? 1017 : i <= 18 ? 1019 + i : i == 19 ? 1019 : 1039 + i;
        // These four captions get ids so that they can be hidden together with their LEDs; I22,
        // for example, becomes 1139.
        const int label = i >= 20 ? id::kInputLabelI20 + (i - 20) : kLabel;
        const int x = 10 + i * 24;
        r.Add(MakeControl(label, ControlKind::Static, Numbered('I', i), {x, 227, 20, 8},
                          style::kCentre));
        r.Led(led, x + 5, 238);
    }
}

void AddOutputs(Rows& r) {
    r.Group("DO输出", 4, 256, 602, 44);
    // LEDs Q00-Q18 1094-1112, Q19 1125, Q20 1126; buttons Q00-Q15 1038-1053, AQ0 1054,
    // AQ1 1055, Q18 1056, Q19 1123, Q20 1124.
    for (int q = 0; q < 21; ++q) {
        // The sequence breaks after Q18: Q19 becomes 1125 and Q20 becomes 1126. Going on with 1094
        // + q would give 1113 for Q19, the output edit of AQ0.
        const int led = q <= 18 ? 1094 + q : 1106 + q;
        // Breaks at the same place: Q18 is 1056, Q19 is 1123 and Q20 is 1124. Here 1038 + q would
        // give 1057 for Q19, the zero edit of AQ0.
        const int button = q <= 18 ? 1038 + q : 1104 + q;
        // Positions 16 and 17 are captioned as analogue outputs, yet they still count, so the next
        // button is Q18.
        const std::string caption = q == 16 ? "AQ0" : q == 17 ? "AQ1" : Numbered('Q', q);
        const int x = 10 + q * 28;
        r.Led(led, x + 7, 267);
        r.Button(button, caption, x, 281, 24, 13);
    }
}

// Follows the layout row by row: button, edit and write button for zero and for full scale, then
// the actual value alone, then the output with its write button. Filled by position, so the order
// matters.
struct AqIds {
    int zeroButton, zero, zeroWrite, fullButton, full, fullWrite, actual, output, outputWrite;
};

void AddAq(Rows& r, const char* caption, int x, const AqIds& ids) {
    // At 146 wide, the groups at x = 4 and x = 154 end at 150 and 300, which leaves a gap of 4
    // before the upgrade group at 304.
    r.Group(caption, x, 302, 146, 84);
    r.Button(ids.zeroButton, "零点", x + 6, 313, 34);
    r.Edit(ids.zero, x + 44, 314, 52);
    r.Button(ids.zeroWrite, "写入", x + 100, 313, 40);
    r.Button(ids.fullButton, "满度", x + 6, 330, 34);
    r.Edit(ids.full, x + 44, 331, 52);
    r.Button(ids.fullWrite, "写入", x + 100, 330, 40);
    r.Label("实际值：", x + 6, 350, 36);
    r.Edit(ids.actual, x + 44, 348, 52);
    r.Label("输  入：", x + 6, 368, 36);
    r.Edit(ids.output, x + 44, 366, 52);
    r.Button(ids.outputWrite, "写入", x + 100, 365, 40);
}

void AddUpgrade(Rows& r) {
    r.Group("升级程序", 304, 302, 302, 84);
    r.Add(MakeControl(id::kProgramPath, ControlKind::RichEdit, "", {310, 314, 200, 13}));
    r.Button(id::kBrowse, "浏览", 514, 313, 40);
    r.Button(id::kUpgrade, "升级", 558, 313, 40);
    // OnInitDialog attaches the text progress control to this id, so the two have to stay in step.
    r.Add(MakeCustom(id::kUpgradeProgress, "TextProgress", {310, 334, 288, 12}));
    r.Text(id::kUpgradeStatus, 310, 354, 140, style::kNone, 10);
    r.Text(id::kBootVersion, 454, 354, 146, style::kNone, 10);
}

void AddMaintenance(Rows& r) {
    const struct {
        int id;
        const char* caption;
    } buttons[] = {{id::kInitialise, "初始化"},      {1129, "清除PLC程序"},
                   {1327, "恢复默认参数"},           {1356, "恢复选中参数"},
                   {1128, "灯板自动检测"},           {1130, "灯板不检测"},
                   {id::kSlaveConfig, "从设备配置"}, {id::kZigbeeConfig, "Zigbee配置"}};
    // Starts below the flash group, which ends at 254. Eight buttons at a pitch of 16 end at y =
    // 384, about level with the bottom of the AQ and upgrade groups.
    int y = 258;
    for (const auto& b : buttons) {
        r.Button(b.id, b.caption, 610, y, 66, 14);
        y += 16;
    }
}

void AddCommandLines(Rows& r) {
    const struct {
        int id;
        const char* label;
        int y;
    } lines[] = {{id::kSentFrame, "发送命令：", 390},
                 {id::kReceivedFrame, "接收命令：", 405},
                 {id::kStatusLine, "信息状态：", 420}};
    // The edits are read-only and filled through data exchange; each caption sits 2 units lower
    // than its edit to line up with the text.
    for (const auto& l : lines) {
        r.Label(l.label, 4, l.y + 2, 40);
        r.Edit(l.id, 46, l.y, 560, style::kReadOnly);
    }
}

void AddBottomButtons(Rows& r) {
    r.Button(id::kSaveParameters, "保存参数", 420, 440, 58, 15);
    r.Button(id::kImportParameters, "导入参数", 484, 440, 58, 15);
    r.Button(id::kWriteAll, "全部写入", 548, 440, 58, 15);
}

void AddHidden(Rows& r) {
    // Hidden controls must still exist: DoDataExchange exchanges the date, time and set-end
    // controls, and the code that fills the port list writes to its copy as well.
    const unsigned hidden = style::kHidden;
    r.Edit(id::kDateText, 0, 458, 60, hidden);
    r.Edit(id::kTimeText, 64, 458, 60, hidden);
    r.Drop(id::kPortListCopy, 128, 458, 50, {}, hidden);
    // OnInitDialog selects index 3, which is 9600 in this order; inserting an item before it would
    // change the rate selected at start.
    r.Drop(id::kPcBaudList, 182, 458, 50,
           {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, hidden);
    r.Add(MakeControl(id::kModuleNames, ControlKind::ListBox, "", {236, 440, 50, 28}, hidden));
    r.Label("模块类型：", 290, 460, 40, hidden);
    r.Drop(id::kModuleType, 330, 458, 50, {"RAZ6100", "VOD6100"}, hidden);
    r.Check(id::kSetEnd, "设置Set端", 384, 458, 50, hidden);
    r.Button(id::kBackupParameters, "备份参数", 4, 440, 50, 14, hidden);
    r.Button(id::kRestoreParameters, "恢复参数", 58, 440, 50, 14, hidden);
}

}  // namespace

kit::DialogTemplate MainWindowTemplate() {
    kit::DialogTemplate t;
    t.id = kMainWindowTemplateId;
    t.caption = "VOD6100 用户设置软件";
    t.width = 680;
    t.height = 470;
    // Writes directly into t.controls, so nothing has to be copied back before t is returned.
    Rows r(t.controls);
    AddHeader(r);
    AddSystemSettings(r);
    AddClock(r);
    AddHighSpeed(r);
    AddLampTest(r);
    AddRightButtons(r);
    AddFlashIndicators(r);
    AddInputs(r);
    AddOutputs(r);
    // The ids go by position in AqIds: 1057 is the zero edit, 1058 full scale, 1065 the actual
    // value and 1113 the output, the same four that ExchangeAnalogue ties to the aq0 fields.
    AddAq(r, "AQ0输出", 4, {1089, 1057, 1063, 1090, 1058, 1064, 1065, 1113, 1071});
    AddAq(r, "AQ1输出", 154, {1091, 1066, 1068, 1092, 1067, 1069, 1070, 1114, 1072});
    AddUpgrade(r);
    AddMaintenance(r);
    AddCommandLines(r);
    AddBottomButtons(r);
    AddHidden(r);
    return t;
}

}  // namespace app
