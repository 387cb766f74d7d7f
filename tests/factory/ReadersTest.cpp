// The three readers of parameter texts: which name sets which control in which naming, the
// normalisation of order values, the list search, skipped entries, the swap check, and
// separators inside two-byte characters of code page 936.

#include <string>
#include <vector>

#include "TextsFixture.h"
#include "factory/texts/ParameterReaders.h"
#include "platform/CodePage936.h"

namespace {

using textstest::TextsFixture;

struct Applied {
    std::string text;
    int id;
    std::string shown;
};

class ReadersTest : public TextsFixture {
  protected:
    void ExpectApplied(const std::vector<Applied>& cases,
                       bool (*reader)(app::MainContext&, std::string_view)) {
        for (const Applied& c : cases) {
            SCOPED_TRACE(c.text);
            reader(Context(), c.text);
            EXPECT_EQ(Shown(c.id), c.shown);
        }
        EXPECT_TRUE(host.Boxes().empty());
    }

    app::ModuleState& Stored() { return window->linkState().moduleState; }
};

TEST_F(ReadersTest, OrderItemsUseOrderNamesAndNormalisedValues) {
    ExpectApplied(
        {
            {"0号串口波特率€500K bps", 1013, "500K"},
            {"1号串口数据位€8位", 1081, "8"},
            {"1号串口停止位€ 2 位", 1082, "2"},
            {"0路AQ通道类型€电流输出", 1115, "电流"},
            {"1路AQ通道类型€开关量输出", 1117, "开出"},
            {"0号AQ类型€电压输出", 1115, "电压"},
            // The value is searched from the second item on, then at the first.
            {"0号串口波特率€1", 1013, "19200"},
            {"0号串口波特率€1200", 1013, "1200"},
            {"0号串口波特率€9600bps", 1013, "9600"},  // the character before "bps" goes too
            {"1号串口波特率€500", 1080, "500"},
            {"0号串口检验位€mark", 1087, "Mark校验"},
            {"1号串口通讯协议€modbus a", 1083, "ModBus ASCII"},
            {"0号串口主从模式€主", 1084, "主口"},
            {"0号串口间隔时间€16", 1153, "16"},
            {"1号串口间隔时间€8", 1154, "8"},
            {"0号串口数据包通讯时间间隔€150", 1155, "150"},
            {"1号串口数据包通讯时间间隔€250", 1168, "250"},
            {"0号串口等待时间€900", 1157, "900"},
            {"1号串口错误次数€7", 1160, "7"},
            {"~软地址€12", 1011, "12"},
            {"序列号€1234|生产日期€2025.1.2", 1015, "2025.1.2"},
            {"生产时间€10:20:30", 1016, "10:20:30"},
            {"自恢复控制字€3", 1156, "3"},
            {"自恢复扫描时间间隔€4", 1158, "4"},
            {"DI防抖时间€5", 1152, "5"},
            {"电池电压€3.6", 1131, "3.6"},
        },
        factory::ParseItemList);
}

TEST_F(ReadersTest, LineTextsUseFileNamesAndKeepValuesAsTheyStand) {
    ExpectApplied(
        {
            {"1号串口波特率€500K|", 1013, "500K"},
            {"2号串口波特率€500|", 1080, "500"},
            {"1号串口校验位€偶|", 1087, "偶校验"},
            {"2号串口通信协议€USS|", 1083, "USS"},
            {"1号串口时间间隔€300|", 1155, "300"},
            {"2号串口数据包通讯时间间隔€400|", 1168, "400"},
            {"2号串口主从模式€主口|", 1085, "主口"},
            {"1号串口数据位€7|anything after the bar", 1077, "7"},
            {"0路AQ通道类型€电流|", 1115, "电流"},
            {"1号AQ类型€开出|", 1117, "开出"},
            {"~软地址€9|", 1011, "9"},  // a "~" in front opens a group, as in an order
            {"软地址€8|\r\n序列号€77|\r\n", 1014, "77"},
        },
        factory::ParseLineList);
}

// A list value no item begins with leaves the list without a selection (the parameter write
// then keeps the module's own setting) and is told with its name.
TEST_F(ReadersTest, ListValuesThatMatchNoItemAreReported) {
    const struct {
        std::string text;
        bool item;
        int id;
        std::string box;
    } cases[] = {
        {"0号串口停止位€9", true, 1078, "0号串口停止位 9"},
        {"0号串口波特率€999", true, 1013, "0号串口波特率 999"},
        {"0号串口波特率€bps", true, 1013, "0号串口波特率 "},  // nothing left of the value
        {"1号串口波特率€500K bps|", false, 1013, "1号串口波特率 500K bps"},  // not normalised
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.answers().ClearLog();
        window->Select(c.id, 1);
        (c.item ? factory::ParseItemList : factory::ParseLineList)(Context(), c.text);
        EXPECT_EQ(Shown(c.id), "");
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有相符的选项，模块保留原值: " + c.box});
    }
}

// A value the parameter write could not carry in its bytes is refused with its name and the
// field's range; the field keeps what it held. The largest values that fit are taken.
TEST_F(ReadersTest, ValuesTheBlockCannotCarryAreRefusedWithTheirName) {
    const struct {
        std::string text;
        int id;
        std::string refusal;  // empty: taken
    } cases[] = {
        {"软地址€300", 1011, "软地址 300（0～255）"},
        {"软地址€12abc", 1011, "软地址 12abc（0～255）"},
        {"软地址€255", 1011, ""},
        {"DI防抖时间€65536", 1152, "DI防抖时间 65536（0～65535）"},
        {"DI防抖时间€-1", 1152, "DI防抖时间 -1（0～65535）"},
        {"DI防抖时间€65535", 1152, ""},
        {"0号串口错误次数€256", 1151, "0号串口错误次数 256（0～255）"},
        {"1号串口间隔时间€300", 1154, "1号串口间隔时间 300（0～255）"},
        {"0号串口等待时间€70000", 1157, "0号串口等待时间 70000（0～65535）"},
        {"序列号€4294967296", 1014, "序列号 4294967296（-2147483648～4294967295）"},
        {"序列号€-5", 1014, ""},
        {"生产日期€2025.13x.1", 1015, "生产日期 2025.13x.1（0～65535.0～255.0～255）"},
        {"生产日期€2025.12.31", 1015, ""},
        {"生产时间€10:20:256", 1016, "生产时间 10:20:256（0～255:0～255:0～255）"},
        {"生产时间€1:2:3:4", 1016, "生产时间 1:2:3:4（0～255:0～255:0～255）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.answers().ClearLog();
        window->SetText(c.id, "7");
        window->UpdateData(true);
        factory::ParseItemList(Context(), c.text);
        const std::string value = c.text.substr(c.text.find("€") + std::string("€").size());
        EXPECT_EQ(Shown(c.id), c.refusal.empty() ? value : "7");
        EXPECT_EQ(BoxTexts(), c.refusal.empty()
                                  ? std::vector<std::string>{}
                                  : std::vector<std::string>{"参数值不合法，未采用: " + c.refusal});
    }
}

TEST_F(ReadersTest, APortNameOfTheOtherNamingIsUnrecognisedAndChangesNothing) {
    const std::vector<std::string> before = Snapshot();
    factory::ParseLineList(Context(), "0号串口波特率€9600|\r\n1号串口检验位€无|\r\n");
    factory::ParseItemList(Context(), "2号串口波特率€9600|0号串口校验位€无|1号串口时间间隔€5");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "怎么还有不认识的? 0号串口波特率",
                              "怎么还有不认识的? 1号串口检验位",
                              "怎么还有不认识的? 2号串口波特率",
                              "怎么还有不认识的? 0号串口校验位",
                              "怎么还有不认识的? 1号串口时间间隔",
                          }));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ReadersTest, OrderEntriesIgnoredNamesAndMalformedEntries) {
    const std::vector<std::string> before = Snapshot();
    factory::ParseItemList(Context(),
                           "~Bin文件名称€RAZ6100.BIN|Bin版本号€V5006|Boot版本号€2.1|部门编号€12x|"
                           "设备序号€9120250101|实时时钟年€2020|0路AQ通道0V验证值€1|"
                           "1路DQ通道低电平验证值€0.2|no separator|€novalue|软地址€||");
    factory::ParseLineList(Context(),
                           "~\r\n软地址 no bar€5\r\n软地址|€5\r\n€5|\r\n软地址€|\r\n"
                           "员工编号€42|\r\n\n\r\n");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(order.imageFileName, "RAZ6100.BIN");
    EXPECT_EQ(order.imageVersion, "V5006");
    EXPECT_EQ(order.bootVersion, "2.1");
    EXPECT_EQ(window->context().texts.departmentNumber, 12);
}

TEST_F(ReadersTest, BothReadersPutSwappedCalibrationPointsBack) {
    struct Case {
        std::string current, voltage;
        bool swapped;
    };
    const Case cases[] = {{"1500", "50", true},
                          {"1000", "50", false},
                          {"1500", "100", false},
                          {"1000.5", "99.9", true}};
    for (bool lineText : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.current + " / " + c.voltage);
            const std::string current = "0号AQ零点电流值€" + c.current + "|";
            const std::string voltage = "0号AQ零点电压值€" + c.voltage + "|";
            if (lineText) {
                factory::ParseLineList(Context(), current + "\r\n" + voltage + "\r\n");
            } else {
                factory::ParseItemList(Context(), current + voltage);
            }
            EXPECT_EQ(Stored().currentCalibrationSet.aq0Zero, c.swapped ? c.voltage : c.current);
            EXPECT_EQ(Stored().voltageCalibrationSet.aq0Zero, c.swapped ? c.current : c.voltage);
        }
    }
    // The check runs after an empty text too, on every pair.
    Stored().currentCalibrationSet = {"1", "2000", "3", "4"};
    Stored().voltageCalibrationSet = {"5", "60", "7", "8"};
    factory::ParseLineList(Context(), "");
    EXPECT_EQ(Stored().currentCalibrationSet.aq0Full, "60");
    EXPECT_EQ(Stored().voltageCalibrationSet.aq0Full, "2000");
    EXPECT_EQ(Stored().currentCalibrationSet.aq0Zero, "1");
}

// Code page 936 bytes as they come from a file or the line: "亅" is 0x81 0x7C, its second
// byte that of "|"; "亐" is 0x81 0x80, its second byte that of the separator.
TEST_F(ReadersTest, SeparatorBytesInsideTwoByteCharactersNeverMatch) {
    const std::string bar = "\x81\x7C";
    const std::string euroTrail = "\x81\x80";
    const std::string battery = platform::Utf8ToGbk("电池电压€");
    factory::ParseLineList(Context(), platform::GbkToUtf8(battery + bar + "|\r\n"));
    EXPECT_EQ(Shown(1131), "亅");
    factory::ParseLineList(Context(), platform::GbkToUtf8(battery + bar + bar + "|\r\n"));
    EXPECT_EQ(Shown(1131), "亅亅");

    const std::string items = euroTrail + platform::Utf8ToGbk("名€1|") + battery + bar;
    factory::ParseItemList(Context(), platform::GbkToUtf8(items));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"怎么还有不认识的? 亐名"});
    EXPECT_EQ(Shown(1131), "亅");
}

// Tokens 3 to 36 at their fixed meanings; 42 or 43 tokens, no others.
TEST_F(ReadersTest, DescriptionFilesWithFortyTwoOrFortyThreeTokens) {
    for (int count : {41, 42, 43, 44}) {
        SCOPED_TRACE(count);
        std::vector<std::string> tokens(static_cast<std::size_t>(count), "0");
        tokens[3] = "21";        // 软地址
        tokens[8] = "57600";     // 1号串口波特率
        tokens[15] = "1M";       // 2号串口波特率
        tokens[22] = "123";      // 1号串口时间间隔
        tokens[27] = "电流";     // 0号AQ类型
        tokens[33] = "4.000";    // 0号AQ零点电流值
        tokens[36] = "19.500";   // 1号AQ满度电流值
        std::string text = "€";  // empty tokens vanish
        for (const std::string& t : tokens) text += t + "€€";
        const std::vector<std::string> before = Snapshot();
        const bool read = factory::ParseDescriptionFile(Context(), text);
        if (count == 42 || count == 43) {
            EXPECT_TRUE(read);
            EXPECT_EQ(window->Text(1011), "21");  // shown by the reader itself
            EXPECT_EQ(window->SelectedText(1013), "57600");
            EXPECT_EQ(window->SelectedText(1080), "1M");
            EXPECT_EQ(window->Text(1155), "123");
            EXPECT_EQ(window->SelectedText(1115), "电流");
            EXPECT_EQ(Stored().currentCalibrationSet.aq0Zero, "4.000");
            EXPECT_EQ(Stored().currentCalibrationSet.aq1Full, "19.500");
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(Snapshot(), before);
        }
    }
    // Only the lists that no item of begins with "0" are told of; every name is known.
    for (const std::string& box : BoxTexts()) {
        EXPECT_TRUE(box.starts_with("没有相符的选项，模块保留原值: ")) << box;
    }
}

}  // namespace
