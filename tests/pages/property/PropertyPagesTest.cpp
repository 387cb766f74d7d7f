// The three property pages, opened from the main window's buttons as modal dialogs, against
// the simulated module: what a read shows, what a write sends, and what survives reopening.

#include <functional>
#include <string>
#include <vector>

#include "kit/VirtualHost.h"
#include "link/SerialLink.h"
#include "pages/property/PropertyDialogs.h"
#include "sim/ParameterGroups.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"
#include "widgets/PropertyGrid.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
using pages::Dialog::CPropertyHostDlg;
using simtest::WithCrc;
using widgets::Property::CPropertyGrid;

constexpr int kControlButton = 1363;
constexpr int kRedundancyButton = 1360;
constexpr int kRetentionButton = 1361;
constexpr int kUpload = 1361;
constexpr int kDownload = 1362;
constexpr int kClear = 1363;
constexpr int kItemHelp = 1364;
constexpr int kStatus = 1365;

// An item entered as a person would: its section, its name, the text typed or chosen.
struct Entry {
    std::string section;
    std::string name;
    std::string text;
    std::size_t at;  // offset in the block (frame byte minus 2)
    Bytes bytes;     // what the write carries there
};

using PageScript = std::function<void(CPropertyHostDlg&, CPropertyGrid&)>;

class PropertyPagesTest : public MainWindowFixture {
  protected:
    void SetUp() override { StartAndFindModule(); }

    // Opens the page of `button`, lets its read be answered, runs `script`, closes it.
    void OpenPage(int button, const PageScript& script) {
        bool ran = false;
        host.PushModal([&](kit::Dialog& d) {
            auto& dialog = dynamic_cast<CPropertyHostDlg&>(d);
            host.Advance(300);
            ASSERT_NE(dialog.Grid(), nullptr);
            script(dialog, *dialog.Grid());
            ran = true;
            d.UserCancel();
        });
        ASSERT_TRUE(window->UserClick(button));
        EXPECT_TRUE(ran);
    }

    static int ItemIn(const CPropertyGrid& grid, const std::string& section,
                      const std::string& name) {
        for (const auto& s : grid.Sections()) {
            if (s.name != section) continue;
            for (const auto& item : s.items) {
                if (item.name == name) return item.id;
            }
        }
        ADD_FAILURE() << section << " / " << name;
        return -1;
    }

    // Enters every entry, writes, and returns the block the module now keeps.
    Bytes WriteEntries(int button, sim::ParameterGroup group, const std::vector<Entry>& entries) {
        OpenPage(button, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
            for (const Entry& e : entries) {
                EXPECT_TRUE(grid.UserSetItem(ItemIn(grid, e.section, e.name), e.text)) << e.name;
            }
            EXPECT_TRUE(dialog.UserClick(kDownload));
            host.Advance(300);
        });
        return module.maintenance().groups.Stored(group);
    }

    void ExpectShown(int button, const std::vector<Entry>& entries) {
        OpenPage(button, [&](CPropertyHostDlg&, CPropertyGrid& grid) {
            for (const Entry& e : entries) {
                EXPECT_EQ(grid.ValueText(ItemIn(grid, e.section, e.name)), e.text) << e.name;
            }
        });
    }

    void Preload(sim::ParameterGroup group, Bytes block) {
        module.maintenance().groups.Stored(group) = std::move(block);
    }

    static Bytes Apply(Bytes block, const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            std::copy(e.bytes.begin(), e.bytes.end(), block.begin() + static_cast<long>(e.at));
        }
        return block;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }

    // The frames the module received with function `fn`.
    std::vector<Bytes> FramesOf(std::uint8_t fn) const {
        std::vector<Bytes> out;
        for (const Bytes& f : Received()) {
            if (f.size() > 1 && f[1] == fn) out.push_back(f);
        }
        return out;
    }
};

Bytes Pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(0x30 + i % 97);
    return b;
}

const std::string kGeneral = "基本信息";

// Control block offsets are frame bytes minus 2 (the block starts after the function byte).
const std::vector<Entry> kControlEntries = {
    {kGeneral, "运行功能块指令标志", "运行功能块指令", 0, {0x01}},
    {kGeneral, "SM区有数据保存", "SM区无数据保存", 1, {0x01}},
    {kGeneral, "PLC程序功能块指令个数", "-2", 24, {0xFE, 0xFF, 0xFF, 0xFF}},
    {kGeneral, "指令强制运行状态", "指令处于强制运行状态", 28, {0x01}},
    {kGeneral, "DQ、AQ屏蔽使能标志", "True", 29, {0x01}},
    {kGeneral, "PLC程序启动延迟时间,单位为s", "4464", 30, {0x70, 0x11}},
    {kGeneral, "WPC第二个指令头顶参数使用偏移", "258", 32, {0x02, 0x01}},
    {kGeneral, "PS第二个指令头顶参数使用偏移", "65535", 34, {0xFF, 0xFF}},
    {"3号从设备", "扫描时间", "1000", 116 + 12, {0xE8, 0x03, 0x00, 0x00}},
    {"3号从设备", "从设备资源映射AI", "True", 216, {0x08, 0x00}},
    {"0号从设备", "从设备资源映射AQ", "True", 218, {0x01, 0x00}},
    {"9号从设备", "从设备资源映射DI", "True", 220, {0x00, 0x02}},
    {"15号从设备", "从设备资源映射DQ", "True", 222, {0x00, 0x80}},
    {kGeneral, "转发命令缓冲区保留时间,单位为秒", "300", 180, {0x2C, 0x01}},
    {kGeneral, "转发命令刷新时间,单位为秒", "7", 182, {0x07}},
    {kGeneral, "转发缓冲是否使能", "True", 183, {0x01}},
    {kGeneral, "输出冻结与输出保持:Q0", "100000", 184, {0xA0, 0x86, 0x01, 0x00}},
    {kGeneral, "输出冻结与输出保持:Q1", "-1", 188, {0xFF, 0xFF, 0xFF, 0xFF}},
    {kGeneral, "输出冻结与输出保持:AQ0", "1", 192, {0x01, 0x00, 0x00, 0x00}},
    {kGeneral, "输出冻结与输出保持:AQ1", "16909060", 196, {0x04, 0x03, 0x02, 0x01}},
    {kGeneral, "网络写指令模式选择控制字", "写入前判断是否相同", 205, {0x02}},
    {kGeneral, "以太网带宽", "自适应模式", 206, {0x06}},
    {kGeneral, "以太网工作模式", "全双工模式", 206, {0x06}},
    {kGeneral, "以太网错误时间", "1000", 208, {0xE8, 0x03}},
    {kGeneral, "网络通讯读指令超时时间", "500", 210, {0xF4, 0x01}},
    {kGeneral, "网络通讯读指令最小时间间隔", "20", 212, {0x14, 0x00}},
    {kGeneral, "网络写指令最小通讯间隔时间", "30", 214, {0x1E, 0x00}},
    {kGeneral, "ZigBee路由发现功能启动标志位", "True", 224, {0x15}},
    {kGeneral, "ZigBee20s收不到数据时硬件初始标志", "False", 224, {0x15}},
    {kGeneral, "ZigBee是否忽略能量较高的信道", "True", 224, {0x15}},
    {kGeneral, "路由器报告链路状态", "False", 224, {0x15}},
    {kGeneral, "主动报告从设备DEVICE_ONLINE控制位", "True", 224, {0x15}},
    {kGeneral, "高速输出计频方式分隔频率值", "1", 228, {0x01, 0x00}},
    {kGeneral, "冗余系统最大允许出错次数", "2", 230, {0x02, 0x00}},
    {kGeneral, "时钟同步报文发送间隔", "3", 232, {0x03, 0x00}},
    {kGeneral, "冗余系统启动过程数据同步间隔", "4", 234, {0x04, 0x00}},
    {kGeneral, "冗余通讯数据发送间隔", "5", 236, {0x05, 0x00}},
    {kGeneral, "故障检测报文发送间隔", "6", 238, {0x06, 0x00}},
    {kGeneral, "从设备自冗余系统通讯间隔", "7", 240, {0x07, 0x00}},
};

TEST_F(PropertyPagesTest, ControlPageWritesEveryFieldAndKeepsTheBytesItDoesNotShow) {
    // Every byte distinct from what the entries write; no slave mapped; every flag bit set.
    Bytes block = Pattern(242);
    for (std::size_t i = 216; i < 224; ++i) block[i] = 0;
    block[224] = 0xFF;
    Preload(sim::ParameterGroup::Control, block);

    const Bytes written =
        WriteEntries(kControlButton, sim::ParameterGroup::Control, kControlEntries);
    // Every shown field as entered (flag bits 5-7 dropped); the kept bytes, the hex texts, the
    // V-area segments and the scan times not entered as read.
    const Bytes expected = Apply(block, kControlEntries);
    EXPECT_EQ(written, expected);
    Bytes frame{0x01, 0xA7};
    frame.insert(frame.end(), expected.begin(), expected.end());
    ASSERT_FALSE(FramesOf(0xA7).empty());
    EXPECT_EQ(FramesOf(0xA7).back(), WithCrc(frame));

    // Reopening reads the block again and shows every value entered.
    ExpectShown(kControlButton, kControlEntries);
    EXPECT_EQ(FramesOf(0xA6).size(), 2U);
}

TEST_F(PropertyPagesTest, ControlPageShowsOddBytesAndWritesThemBackUnchanged) {
    Bytes block(242, 0);
    block[0] = 5;       // frame byte 2: outside the run-flag choices
    block[206] = 0x09;  // frame byte 208: 100M, duplex from bit 3
    for (std::size_t i = 4; i < 14; ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i);
    block[76] = 0x34;  // segment 0 start: 0x1234
    block[77] = 0x12;
    Preload(sim::ParameterGroup::Control, block);
    OpenPage(kControlButton, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
        EXPECT_EQ(grid.ValueText(ItemIn(grid, kGeneral, "运行功能块指令标志")), "");
        EXPECT_EQ(grid.ValueText(ItemIn(grid, kGeneral, "以太网带宽")), "100M模式");
        EXPECT_EQ(grid.ValueText(ItemIn(grid, kGeneral, "以太网工作模式")), "全双工模式");
        EXPECT_EQ(grid.ValueText(ItemIn(grid, kGeneral, "上位机校验PLC程序数据")),
                  "A4 A5 A6 A7 A8 A9 AA AB AC AD ");
        EXPECT_EQ(grid.ValueText(ItemIn(grid, kGeneral, "第0段V区保持起始地址")), "4660");
        // Read-only items take no input.
        EXPECT_FALSE(grid.UserSetItem(ItemIn(grid, kGeneral, "第0段V区保持起始地址"), "1"));
        EXPECT_TRUE(dialog.UserClick(kDownload));
        host.Advance(300);
    });
    Bytes expected = block;
    expected[206] = 0x05;
    EXPECT_EQ(module.maintenance().groups.Stored(sim::ParameterGroup::Control), expected);
}

const std::vector<Entry> kRedundancyEntries = {
    {kGeneral, "冗余启动标志", "True", 0, {0x01}},
    {kGeneral, "冗余系统类型", "以太网冗余系统", 1, {0x02}},
    {kGeneral, "角色", "备份设备", 2, {0x02}},
    {kGeneral, "容错级别", "3", 3, {0x03}},
    {"0号从设备冗余配置", "冗余启动标志", "True", 16, {0x1F, 0x01}},
    {"0号从设备冗余配置", "活动串口使能", "COM2", 16, {0x1F, 0x01}},
    {"0号从设备冗余配置", "活动无线使能", "True", 16, {0x1F, 0x01}},
    {"0号从设备冗余配置", "冗余串口使能", "COM1", 16, {0x1F, 0x01}},
    {"0号从设备冗余配置", "冗余无线使能", "True", 16, {0x1F, 0x01}},
    {"0号从设备冗余配置", "最大容错次数", "4464", 18, {0x70, 0x11}},
    {"0号从设备冗余配置", "切换时间", "500", 20, {0xF4, 0x01}},
    {"0号从设备冗余配置", "冗余通信地址", "200", 22, {0xC8}},
    {"15号从设备冗余配置", "冗余串口使能", "COM2", 16 + 15 * 12, {0x08, 0x10}},
};

TEST_F(PropertyPagesTest, RedundancyPageWritesEveryFieldFromTheGridAlone) {
    Bytes block = Pattern(208);  // unused bytes and record tails must go as 0
    // Slave 1: active port enabled on COM2; slave 2: COM2 bit without the enable bit.
    block[16 + 12] = 0x02;
    block[16 + 12 + 1] = 0x01;
    block[16 + 24] = 0x00;
    block[16 + 24 + 1] = 0x01;
    for (std::size_t k = 3; k < 16; ++k) block[16 + 12 * k] = block[16 + 12 * k + 1] = 0;
    Preload(sim::ParameterGroup::Redundancy, block);
    OpenPage(kRedundancyButton, [&](CPropertyHostDlg&, CPropertyGrid& grid) {
        EXPECT_EQ(grid.ValueText(ItemIn(grid, "1号从设备冗余配置", "活动串口使能")), "COM2");
        EXPECT_EQ(grid.ValueText(ItemIn(grid, "2号从设备冗余配置", "活动串口使能")), "不使能");
    });

    const Bytes written =
        WriteEntries(kRedundancyButton, sim::ParameterGroup::Redundancy, kRedundancyEntries);
    Bytes expected(208, 0);
    expected[16 + 12] = 0x02;  // slave 1 as read
    expected[16 + 12 + 1] = 0x01;
    for (std::size_t k = 1; k < 15; ++k) {  // counts and address of the others as read
        std::copy_n(block.begin() + static_cast<long>(16 + 12 * k + 2), 5,
                    expected.begin() + static_cast<long>(16 + 12 * k + 2));
    }
    std::copy_n(block.begin() + 16 + 12 * 15 + 2, 5, expected.begin() + 16 + 12 * 15 + 2);
    expected = Apply(expected, kRedundancyEntries);
    EXPECT_EQ(written, expected);
    ExpectShown(kRedundancyButton, kRedundancyEntries);
}

TEST_F(PropertyPagesTest, RetentionPageWritesItsValuesAndClearsOnlyTheGrid) {
    Bytes block = Pattern(512);
    block[0] = block[1] = block[2] = block[3] = 0xFF;  // SMD256 = -1
    Preload(sim::ParameterGroup::Retention, block);
    const std::vector<Entry> entries = {
        {"SM区信息", "SMD258", "305419896", 4, {0x78, 0x56, 0x34, 0x12}},
        {"SM区信息", "SMD510", "-2", 508, {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    OpenPage(kRetentionButton, [&](CPropertyHostDlg&, CPropertyGrid& grid) {
        EXPECT_EQ(grid.ValueText(ItemIn(grid, "SM区信息", "SMD256")), "-1");
        EXPECT_EQ(grid.Sections().front().items.size(), 128U);
        EXPECT_EQ(grid.Sections().front().items.back().name, "SMD510");
    });
    EXPECT_EQ(WriteEntries(kRetentionButton, sim::ParameterGroup::Retention, entries),
              Apply(block, entries));
    ExpectShown(kRetentionButton, entries);

    // "清0" then "上载" shows the module's values; "清0" then "下载" writes zeros.
    OpenPage(kRetentionButton, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
        const int first = ItemIn(grid, "SM区信息", "SMD256");
        EXPECT_TRUE(dialog.UserClick(kClear));
        EXPECT_EQ(grid.ValueText(first), "0");
        EXPECT_TRUE(dialog.UserClick(kUpload));
        host.Advance(300);
        EXPECT_EQ(grid.ValueText(first), "-1");
        EXPECT_TRUE(dialog.UserClick(kClear));
        EXPECT_TRUE(dialog.UserClick(kDownload));
        host.Advance(300);
    });
    EXPECT_EQ(module.maintenance().groups.Stored(sim::ParameterGroup::Retention), Bytes(512, 0));
}

TEST_F(PropertyPagesTest, RepliesOfAnotherLengthAreIgnored) {
    Preload(sim::ParameterGroup::Retention, Bytes(512, 0));
    OpenPage(kRetentionButton, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
        for (const std::size_t length : {515U, 517U, 4U}) {
            Bytes reply(length, 0x11);
            reply[0] = 0x01;
            reply[1] = 0xA4;
            dialog.SendMessage(pages::Dialog::WM_PROPERTY_REPLY,
                               reinterpret_cast<kit::WParam>(reply.data()),
                               static_cast<kit::LParam>(reply.size()));
            EXPECT_EQ(grid.ValueText(ItemIn(grid, "SM区信息", "SMD256")), "0") << length;
        }
    });
    Preload(sim::ParameterGroup::Control, Pattern(242));
    OpenPage(kControlButton, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
        const int count = ItemIn(grid, kGeneral, "PLC程序功能块指令个数");
        const std::string shown = grid.ValueText(count);
        Bytes reply(245, 0x00);
        dialog.SendMessage(pages::Dialog::WM_PROPERTY_REPLY,
                           reinterpret_cast<kit::WParam>(reply.data()), 245);
        EXPECT_EQ(grid.ValueText(count), shown);
    });
}

// A page opened against a module that does not answer shows no values (not zeros), says the
// read failed and never writes: "下载" stays disabled and nothing goes out.
TEST_F(PropertyPagesTest, NothingIsWrittenWhenTheReadIsNotAnswered) {
    struct Page {
        int button;
        std::uint8_t write;
        std::string section;
        std::string item;
    };
    const std::vector<Page> pages = {
        {kControlButton, 0xA7, kGeneral, "PLC程序启动延迟时间,单位为s"},
        {kRedundancyButton, 0xA3, "0号从设备冗余配置", "冗余串口使能"},
        {kRetentionButton, 0xA5, "SM区信息", "SMD256"},
    };
    host.Advance(2000);  // the reads that follow the module's selection are answered
    module.faults().silent = true;
    for (const Page& page : pages) {
        SCOPED_TRACE(page.button);
        OpenPage(page.button, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
            EXPECT_EQ(dialog.Text(kStatus), "正在上载…");
            EXPECT_FALSE(dialog.IsEnabled(kDownload));
            host.Advance(2500);
            EXPECT_EQ(dialog.Text(kStatus), "上载失败：模块无应答");
            EXPECT_EQ(grid.ValueText(ItemIn(grid, page.section, page.item)), "");
            EXPECT_FALSE(dialog.UserClick(kDownload));
            if (page.button == kRetentionButton) {  // values cleared by hand do not make a read
                EXPECT_TRUE(dialog.UserClick(kClear));
                EXPECT_FALSE(dialog.UserClick(kDownload));
            }
        });
        EXPECT_TRUE(FramesOf(page.write).empty());
    }
}

// The module went and came back (the same or another): what was read before is not the
// selected module's, so the write is refused with a box until the page reads again.
TEST_F(PropertyPagesTest, AModuleGoneOrFoundAgainIsReadBeforeItIsWritten) {
    Preload(sim::ParameterGroup::Control, Pattern(242));
    OpenPage(kControlButton, [&](CPropertyHostDlg& dialog, CPropertyGrid&) {
        EXPECT_EQ(dialog.Text(kStatus), "上载成功");
        EXPECT_TRUE(dialog.IsEnabled(kDownload));
        window->SendMessage(devlink::WM_PORT_GONE);
        host.answers().ClearLog();
        EXPECT_TRUE(dialog.UserClick(kUpload));
        EXPECT_TRUE(dialog.UserClick(kDownload));
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"没有设备！", "没有设备！"}));

        host.Advance(3000);  // the port is back and the module found again
        ASSERT_TRUE(window->linkState().currentModule.has_value());
        host.answers().ClearLog();
        EXPECT_TRUE(dialog.UserClick(kDownload));
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{"尚未从当前模块读到参数，不能下载！请先上载。"}));
        EXPECT_TRUE(FramesOf(0xA7).empty());

        EXPECT_TRUE(dialog.UserClick(kUpload));
        host.Advance(300);
        EXPECT_TRUE(dialog.UserClick(kDownload));
        host.Advance(300);
        EXPECT_EQ(dialog.Text(kStatus), "下载成功");
    });
    EXPECT_EQ(FramesOf(0xA7).size(), 1U);
}

// The dialog says whether the module took the block; until it did, the changed value stays
// marked.
TEST_F(PropertyPagesTest, AWritesAnswerIsCheckedAndShown) {
    Preload(sim::ParameterGroup::Retention, Bytes(512, 0));
    OpenPage(kRetentionButton, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
        const int first = ItemIn(grid, "SM区信息", "SMD256");
        EXPECT_FALSE(grid.HasChanges());
        ASSERT_TRUE(grid.UserSetItem(first, "5"));
        EXPECT_TRUE(grid.FindItem(first)->Changed());

        module.faults().silent = true;
        EXPECT_TRUE(dialog.UserClick(kDownload));
        EXPECT_EQ(dialog.Text(kStatus), "正在下载…");
        host.Advance(2500);
        EXPECT_EQ(dialog.Text(kStatus), "下载失败：模块无应答");
        EXPECT_TRUE(grid.FindItem(first)->Changed());

        // An answer that is not the write's (here a read's function byte) is no success.
        EXPECT_TRUE(dialog.UserClick(kDownload));
        Bytes odd = WithCrc({0x01, 0xA4});
        dialog.SendMessage(pages::Dialog::WM_PROPERTY_REPLY,
                           reinterpret_cast<kit::WParam>(odd.data()),
                           static_cast<kit::LParam>(odd.size()));
        EXPECT_EQ(dialog.Text(kStatus), "下载失败：模块应答有误");
        host.Advance(2500);  // its own time-out later changes nothing
        EXPECT_EQ(dialog.Text(kStatus), "下载失败：模块应答有误");

        module.faults().silent = false;
        module.faults().corruptCrc = true;
        EXPECT_TRUE(dialog.UserClick(kDownload));
        host.Advance(300);
        EXPECT_EQ(dialog.Text(kStatus), "下载失败：模块应答有误");
        EXPECT_TRUE(grid.FindItem(first)->Changed());

        module.faults().corruptCrc = false;
        EXPECT_TRUE(dialog.UserClick(kDownload));
        host.Advance(300);
        EXPECT_EQ(dialog.Text(kStatus), "下载成功");
        EXPECT_FALSE(grid.HasChanges());
    });
    EXPECT_EQ(module.maintenance().groups.Stored(sim::ParameterGroup::Retention)[0], 5);
}

// A value its field cannot hold is refused where it is typed, with a box naming the item and
// its range; the item keeps the module's value and nothing cut down is ever written.
TEST_F(PropertyPagesTest, ValuesThatDoNotFitTheirFieldAreRefusedAndNeverSent) {
    struct Case {
        int button;
        sim::ParameterGroup group;
        std::string section;
        std::string item;
        std::string text;
        std::string range;
        std::size_t at;  // the field in the block, and its width
        std::size_t width;
    };
    const std::string any = "-2147483648～2147483647";
    const std::vector<Case> cases = {
        {kControlButton, sim::ParameterGroup::Control, kGeneral, "PLC程序启动延迟时间,单位为s",
         "70000", "0～65535", 30, 2},
        {kControlButton, sim::ParameterGroup::Control, kGeneral, "转发命令刷新时间,单位为秒", "256",
         "0～255", 182, 1},
        {kControlButton, sim::ParameterGroup::Control, "3号从设备", "扫描时间", "abc", any,
         116 + 12, 4},
        {kRedundancyButton, sim::ParameterGroup::Redundancy, "0号从设备冗余配置", "冗余通信地址",
         "-1", "0～255", 16 + 6, 1},
        {kRedundancyButton, sim::ParameterGroup::Redundancy, "0号从设备冗余配置", "切换时间",
         "65536", "0～65535", 16 + 4, 2},
        {kRetentionButton, sim::ParameterGroup::Retention, "SM区信息", "SMD258", "4294967297", any,
         4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + " " + c.text);
        const Bytes block = c.group == sim::ParameterGroup::Control      ? Pattern(242)
                            : c.group == sim::ParameterGroup::Redundancy ? Bytes(208, 0x21)
                                                                         : Pattern(512);
        Preload(c.group, block);
        OpenPage(c.button, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
            const int item = ItemIn(grid, c.section, c.item);
            EXPECT_EQ(grid.FindItem(item)->description, c.item + "：取值范围 " + c.range);
            const std::string shown = grid.ValueText(item);
            const std::size_t sent = Received().size();
            host.answers().ClearLog();
            EXPECT_FALSE(grid.UserSetItem(item, c.text));
            EXPECT_EQ(grid.ValueText(item), shown);
            EXPECT_FALSE(grid.HasChanges());
            EXPECT_EQ(Received().size(), sent);
            const std::string expected = "“" + c.text + "”不能作为" + c.item + "的值，请输入 " +
                                         c.range + " 之间的整数。已保留原值 " + shown + "。";
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{expected});
            EXPECT_EQ(dialog.Text(kItemHelp),
                      c.item + "：“" + c.text + "”不是" + c.range + " 之间的整数，保留 " + shown);
            EXPECT_TRUE(dialog.UserClick(kDownload));
            host.Advance(300);
            EXPECT_EQ(dialog.Text(kStatus), "下载成功");
        });
        // The field went back as read, not cut down to what the entry's low bits give.
        const Bytes kept = module.maintenance().groups.Stored(c.group);
        const auto field = [&](const Bytes& b) {
            return Bytes(b.begin() + static_cast<long>(c.at),
                         b.begin() + static_cast<long>(c.at + c.width));
        };
        EXPECT_EQ(field(kept), field(block));
    }
}

// With unsaved edits, Enter (the default button "上载"), "上载" and Escape or the close box
// ask first; "否" keeps the dialog, the edit and sends no read.
TEST_F(PropertyPagesTest, EditsAreNotThrownAwayWithoutAsking) {
    Preload(sim::ParameterGroup::Control, Pattern(242));
    bool closed = false;
    OpenPage(kControlButton, [&](CPropertyHostDlg& dialog, CPropertyGrid& grid) {
        // Values as read are the unchanged ones, not the values the grid was built with.
        EXPECT_FALSE(grid.HasChanges());
        const int delay = ItemIn(grid, kGeneral, "PLC程序启动延迟时间,单位为s");
        ASSERT_TRUE(grid.UserSetItem(delay, "30"));
        EXPECT_TRUE(grid.FindItem(delay)->Changed());
        const std::vector<std::function<void()>> discards = {
            [&] { dialog.UserOk(); },  // Enter
            [&] { dialog.UserClick(kUpload); },
            [&] { dialog.UserCancel(); },  // Escape, the close box
        };
        for (const auto& discard : discards) {
            const std::size_t reads = FramesOf(0xA6).size();
            host.answers().ClearLog();
            host.answers().PushBox(kit::kIdNo);
            discard();
            host.Advance(300);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"参数已修改，是否放弃修改？"});
            EXPECT_TRUE(dialog.HasWindow());
            EXPECT_EQ(grid.ValueText(delay), "30");
            EXPECT_EQ(FramesOf(0xA6).size(), reads);
        }
        // Written: the marks clear and closing asks nothing.
        EXPECT_TRUE(dialog.UserClick(kDownload));
        host.Advance(300);
        EXPECT_FALSE(grid.HasChanges());
        host.answers().ClearLog();
        dialog.UserCancel();
        EXPECT_TRUE(host.Boxes().empty());
        closed = !dialog.HasWindow();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(module.maintenance().groups.Stored(sim::ParameterGroup::Control)[30], 30);
}

TEST_F(PropertyPagesTest, TheIoPollPausesWhileAPageIsOpen) {
    host.Advance(1000);
    ASSERT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    OpenPage(kRedundancyButton, [&](CPropertyHostDlg&, CPropertyGrid&) {
        EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    });
    EXPECT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
}

class PropertyPagesNoModuleTest : public MainWindowFixture {};

TEST_F(PropertyPagesNoModuleTest, WithoutAModuleNoPageOpens) {
    module.faults().silent = true;
    Start();
    host.Advance(800);
    for (const int button : {kControlButton, kRedundancyButton, kRetentionButton}) {
        host.answers().ClearLog();
        EXPECT_TRUE(window->UserClick(button));
        ASSERT_EQ(host.Boxes().size(), 1U);
        EXPECT_EQ(host.Boxes().front().text, "没有设备！");
    }
    EXPECT_TRUE(host.ModalLog().empty());
}

}  // namespace
