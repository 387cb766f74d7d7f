// "保存参数" and the project file it writes: the device-number question, the read-back around
// the save dialog, the file's bytes, and the ways a save fails.

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "platform/CodePage936.h"

namespace {

using projecttest::ProjectFixture;
namespace id = app::id;

class ProjectFileTest : public ProjectFixture {
  protected:
    // A RAZ6100 module (device number "90..."): AQ0 in voltage mode, AQ1 in current mode, the
    // second port at "500" baud, 7 data bits, 2 stop bits, Mark parity, USS, master.
    void SetUp() override {
        sim::ParameterBlock& b = module.parameters();
        b.SetSoftAddress(7);
        b.SetSerialNumber(1234);
        b.SetProductionYear(2025);
        b.SetProductionMonth(3);
        b.SetProductionDay(9);
        b.SetProductionHour(10);
        b.SetProductionMinute(20);
        b.SetProductionSecond(30);
        b.SetPort1Format(0x03);
        b.SetPort1Protocol(0x01);
        b.SetPort1Role(0);
        b.SetPort2Format(0xF8);
        b.SetPort2Protocol(0x14);
        b.SetPort2Role(1);
        b.SetPort1IntervalTime(4);
        b.SetPort2IntervalTime(2);
        b.SetPort1ErrorCount(3);
        b.SetPort1TimeInterval(150);
        b.SetPort1WaitTime(900);
        b.SetPort2ErrorCount(9);
        b.SetPort2TimeInterval(120);
        b.SetPort2WaitTime(800);
        b.SetSelfRecoveryControl(5);
        b.SetSelfRecoveryScanInterval(6000);
        b.SetDiDebounce(20);
        b.SetAqFlags(0x13);
        b.SetAq0Zero(100);
        b.SetAq0Full(9000);
        b.SetAq1Zero(1250);
        b.SetAq1Full(4750);
        module.otherModeAqPoints() = {{{1000, 5000}, {200, 9100}}};
        StartFactoryEdition();
        for (auto [control, text] : {std::pair{1142, "2026"},
                                     {1143, "1"},
                                     {1144, "5"},
                                     {1145, "8"},
                                     {1146, "0"},
                                     {1147, "59"}}) {
            Type(control, text);
        }
        host.Advance(1000);  // the timers take what was typed into the fields
    }
};

// Written down from the record layout: file names, CR LF, "~" between groups, the voltage
// entries the larger and the current entries the smaller of each pair of points, no
// verification readings (the tool has no calibration dialog yet), code page 936.
TEST_F(ProjectFileTest, TheProjectFileHoldsTheModulesRecord) {
    host.answers().PushBox(kit::kIdYes);  // the device number begins with "90"
    Save(file.string());
    const std::string expected =
        "设备序号€9020250309"
        "1234|\r\n内部版本号€V5006|\r\n模块硬地址€" +
        window->Text(id::kHardAddress) +
        "|\r\n软地址€7|\r\n序列号€1234|\r\n"
        "生产日期€2025.3.9|\r\n生产时间€10:20:30|\r\n自恢复控制字€5|\r\n"
        "自恢复扫描时间间隔€6000|\r\nDI防抖时间€20|\r\n电池电压€" +
        window->Text(id::kBattery) +
        "|\r\n~\r\n"
        "1号串口间隔时间€4|\r\n1号串口波特率€9600|\r\n1号串口数据位€8|\r\n1号串口停止位€1|\r\n"
        "1号串口校验位€无校验|\r\n1号串口通信协议€ModBus RTU|\r\n1号串口主从模式€从口|\r\n"
        "1号串口时间间隔€150|\r\n1号串口等待时间€900|\r\n1号串口错误次数€3|\r\n~\r\n"
        "2号串口间隔时间€2|\r\n2号串口波特率€500|\r\n2号串口数据位€7|\r\n2号串口停止位€2|\r\n"
        "2号串口校验位€Mark校验|\r\n2号串口通信协议€USS|\r\n2号串口主从模式€主口|\r\n"
        "2号串口时间间隔€120|\r\n2号串口等待时间€800|\r\n2号串口错误次数€9|\r\n~\r\n"
        "0号AQ类型€电压|\r\n0号AQ零点电压值€100|\r\n0号AQ满度电压值€9000|\r\n"
        "0号AQ零点电流值€4.000|\r\n0号AQ满度电流值€20.000|\r\n~\r\n"
        "1号AQ类型€电流|\r\n1号AQ零点电压值€200|\r\n1号AQ满度电压值€9100|\r\n"
        "1号AQ零点电流值€5.000|\r\n1号AQ满度电流值€19.000|\r\n~\r\n"
        "实时时钟年€2026|\r\n实时时钟月€1|\r\n实时时钟日€5|\r\n实时时钟时€8|\r\n"
        "实时时钟分€0|\r\n实时时钟秒€59|\r\n~\r\n~\r\n~\r\n";
    EXPECT_EQ(FileBytes(), platform::Utf8ToGbk(expected));
    EXPECT_FALSE(window->Text(id::kHardAddress).empty());
    EXPECT_EQ(window->Text(id::kBattery), "3.6");
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"\"设备序号\" 错误，是否继续保存？", "保存参数成功！"}));
    ASSERT_EQ(host.FileRequests().size(), 1U);
    const kit::FileDialogRequest& request = host.FileRequests()[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, "工程文件 (*.txt)|*.txt||");
    EXPECT_EQ(request.initialName, "90202503091234");
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(window->linkState().pendingOperation, 0);
    EXPECT_EQ(window->SelectedText(1115), "电压");
    EXPECT_EQ(window->SelectedText(1117), "电流");
}

TEST_F(ProjectFileTest, DecliningTheDeviceNumberQuestionSendsNothing) {
    const std::size_t before = Received().size();
    host.answers().PushBox(kit::kIdNo);
    Save(file.string());
    EXPECT_TRUE(FramesOf(0x7E).empty());
    EXPECT_EQ(host.FileRequests().size(), 0U);
    EXPECT_EQ(host.Boxes().size(), 1U);
    EXPECT_GE(Received().size(), before);  // only the polls went on
}

// An upload that ends before its record (the question declined, the read-back failed) leaves
// no request behind: the next "保存参数" saves a file and uploads nothing.
TEST_F(ProjectFileTest, AnUploadThatEndsEarlyLeavesNoUploadBehind) {
    const struct {
        const char* name;
        bool decline;
    } cases[] = {{"declined", true}, {"read-back failed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.answers().ClearLog();
        if (c.decline) host.answers().PushBox(kit::kIdNo);
        Click(id::kUploadParameters);
        if (!c.decline) {
            module.faults().silent = true;
            host.Advance(2500);
            module.faults().silent = false;
            EXPECT_EQ(BoxTexts().back(), "回读参数失败");
        }
        host.Advance(2000);
        EXPECT_EQ(window->context().texts.uploadRequested, 0);

        host.answers().ClearLog();
        Save(file.string());
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"\"设备序号\" 错误，是否继续保存？",
                                                        "保存参数成功！"}));
        EXPECT_TRUE(std::filesystem::exists(file));
        std::filesystem::remove(file);
    }
}

TEST_F(ProjectFileTest, ACancelledSaveDialogStillFinishesTheReadBack) {
    Save(std::nullopt);
    EXPECT_EQ(BoxTexts().size(), 1U);  // the question only
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(window->linkState().pendingOperation, 0);
    EXPECT_EQ(window->SelectedText(1115), "电压");
    EXPECT_EQ(window->SelectedText(1117), "电流");
    EXPECT_EQ(FramesOf(0x7E).size(), 3U);  // voltage, current, then the modes it had
    EXPECT_EQ(module.parameters().aqFlags(), 0x13);
}

TEST_F(ProjectFileTest, AFileThatCannotBeCreatedIsReported) {
    Save((file.parent_path() / "no such directory" / "x.txt").string());
    EXPECT_EQ(BoxTexts().back(), "创建文件失败！");
    EXPECT_EQ(window->linkState().pendingOperation, 0);
}

// A value holding the line format's separators would be read back as something else: the
// save is refused before the dialog, and an existing file keeps its content.
TEST_F(ProjectFileTest, AValueThatTheFileCannotCarryIsRefusedBeforeAnyFileIsTouched) {
    for (const std::string value : {"20|26", "20€26", "😀"}) {
        SCOPED_TRACE(value);
        std::ofstream(file, std::ios::binary) << "old content";
        host.answers().ClearLog();
        Type(1142, value);
        host.Advance(1000);
        Save(file.string());
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(boxes.size(), 3U);
        EXPECT_NE(boxes[1].find("\"实时时钟年\""), std::string::npos) << boxes[1];
        EXPECT_EQ(boxes[2], "保存参数失败！");
        EXPECT_EQ(FileBytes(), "old content");
        EXPECT_EQ(window->linkState().pendingOperation, 0);
    }
    EXPECT_TRUE(host.FileRequests().empty());
}

}  // namespace
