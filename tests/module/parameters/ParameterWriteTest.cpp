// Writing the parameter block (0x7E) and reading it back (0x7F) through the simulated module.

#include <string>
#include <vector>

#include "ParameterFixture.h"
#include "app/MainWindowIds.h"
#include "kit/DataExchange.h"

namespace {

using paramtest::Bytes;
using paramtest::ParameterFixture;
using paramtest::WithCrc;
namespace id = app::id;

struct FieldText {
    int id;
    std::string typed;  // for a list: the item chosen
    std::string shown;  // after the block has been read back
};

// Lists first: choosing a baud rate sets its port's interval time, typed afterwards.
const FieldText kFields[] = {
    {1013, "500K", "500K"},
    {1077, "7", "7"},
    {1078, "2", "2"},
    {1084, "主口", "主口"},
    {1087, "Mark校验", "Mark校验"},
    {1079, "ZigBee", "ZigBee"},
    {1080, "38400", "38400"},
    {1081, "8", "8"},
    {1082, "1", "1"},
    {1085, "从口", "从口"},
    {1088, "偶校验", "偶校验"},
    {1083, "USS", "USS"},
    {1115, "电流", "电流"},
    {1117, "电压", "电压"},
    {1011, "7", "7"},
    {1014, "56789", "56789"},
    {1015, "2024.02.09", "2024.2.9"},
    {1016, "13:05:07", "13:5:7"},
    {1152, "300", "300"},
    {1151, "255", "255"},
    {1155, "65535", "65535"},
    {1157, "1500", "1500"},
    {1156, "4660", "4660"},
    {1158, "2000", "2000"},
    {1153, "32", "32"},
    {1154, "16", "16"},
    {1160, "7", "7"},
    {1168, "250", "250"},
    {1161, "3000", "3000"},
};

// The request for the fields above, written down from the protocol tables: port 1 format F8
// (500K, 2 stop bits, 7 data bits, parity 3) with protocol 0x13 (ZigBee plus the Mark flag),
// port 2 format 85 with USS, aqFlags 0x23 (AQ0 current, AQ1 voltage), then the numbers
// little-endian, the port-2 marker 55 AA and nine zero bytes.
const Bytes kExpectedWrite =
    WithCrc({0x01, 0x7E, 0x07, 0xD5, 0xDD, 0x00, 0x00, 0xE8, 0x07, 0x02, 0x09, 0x0D, 0x05,
             0x07, 0xF8, 0x13, 0x85, 0x04, 0x01, 0x00, 0x23, 0x2C, 0x01, 0xFF, 0xFF, 0xFF,
             0xDC, 0x05, 0x34, 0x12, 0xD0, 0x07, 0x20, 0x10, 0x55, 0xAA, 0x07, 0xFA, 0x00,
             0xB8, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

TEST_F(ParameterFixture, AWriteFollowedByAReadReproducesEveryField) {
    StartFactoryEdition();
    for (const FieldText& f : kFields) {
        if (window->control(f.id).IsList()) {
            Choose(f.id, f.typed);
        } else {
            Type(f.id, f.typed);
        }
    }
    Click(id::kModifyParameters);
    host.Advance(1000);
    ASSERT_FALSE(FramesOf(0x7E).empty());
    EXPECT_EQ(FramesOf(0x7E).back(), kExpectedWrite);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"设置模块参数成功！"});

    // Forget what was typed, so that only the read can bring the values back.
    for (const FieldText& f : kFields) {
        if (window->control(f.id).IsList()) {
            window->Select(f.id, -1);
        } else {
            window->SetText(f.id, "");
        }
    }
    Click(id::kReadParameters);
    host.Advance(1000);
    for (const FieldText& f : kFields) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(Shown(f.id), f.shown);
    }
    // AQ0 now reports its current-mode points in mA, AQ1 its voltage-mode points.
    EXPECT_EQ(window->Text(1057), "5.000");
    EXPECT_EQ(window->Text(1058), "15.500");
    EXPECT_EQ(window->Text(1066), "6000");
    EXPECT_EQ(window->Text(1067), "17000");
    EXPECT_EQ(window->Text(id::kDeviceNumber), "90202402096789");
}

TEST_F(ParameterFixture, ChecksComeInTheirOrderAndTheFirstFailureSendsNothing) {
    const struct {
        int id;
        std::string bad;
        std::string highest;  // the largest accepted value
        std::string message;
    } checks[] = {
        {1152, "65536", "65535", "\"DI防抖时间\"错误，请检查"},
        {1151, "256", "255", "\"通信最大错误次数\"错误，请检查"},
        {1155, "-1", "65535", "\"从设备通信间隔时间\"错误，请检查"},
        {1157, "70000", "65535", "\"从设备通信等待时间\"错误，请检查"},
        {1156, "65536", "65535", "\"从设备自恢复控制字\"错误，请检查"},
        {1158, "-65535", "65535", "\"从设备自恢复扫描时间\"错误，请检查"},
        {1160, "-5", "255", "\"通信最大错误次数\"错误，请检查"},
        {1168, "99999999999", "65535", "\"从设备通信间隔时间\"错误，请检查"},
        {1161, "65536", "65535", "\"从设备通信等待时间\"错误，请检查"},
    };
    StartFactoryEdition();
    for (const auto& c : checks) Type(c.id, c.bad);
    for (const auto& c : checks) {
        SCOPED_TRACE(c.message);
        host.answers().ClearLog();
        Click(id::kModifyParameters);
        host.Advance(500);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(FramesOf(0x7E).empty());
        Type(c.id, c.highest);
    }
    host.answers().ClearLog();
    Click(id::kModifyParameters);
    host.Advance(500);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"设置模块参数成功！"});
    ASSERT_EQ(FramesOf(0x7E).size(), 1U);
    EXPECT_EQ(module.parameters().port1ErrorCount(), 255);
    EXPECT_EQ(module.parameters().port2ErrorCount(), 255);
    EXPECT_EQ(module.parameters().port2WaitTime(), 65535);
}

// Number-only edits bound to text used to read "12abc" as 12 and write it to the module.
// A value that does not fit its bytes on the wire is refused with the field and its range,
// never cut down; nothing is sent.
TEST_F(ParameterFixture, ValuesBeyondTheirBytesAreRefusedWithTheirRange) {
    const struct {
        int id;
        std::string bad;
        std::string message;
    } cases[] = {
        {1011, "300", "\"软地址\"：请输入一个介于 0 和 255 之间的整数。"},
        {1011, "12abc", "\"软地址\"：请输入一个介于 0 和 255 之间的整数。"},
        {1014, "4294967296", "\"序列号\"：请输入一个介于 -2147483648 和 4294967295 之间的整数。"},
        {1015, "2024.256.1",
         "\"生产日期\"：请输入年.月.日，年介于 0 和 65535 之间，月、日介于 0 和 255 之间。"},
        {1016, "10:20:256", "\"生产时间\"：请输入时:分:秒，每项介于 0 和 255 之间。"},
        {1153, "256", "\"串口1间隔时间\"：请输入一个介于 0 和 255 之间的整数。"},
        {1154, "300", "\"串口2间隔时间\"：请输入一个介于 0 和 255 之间的整数。"},
    };
    StartFactoryEdition();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string before = window->Text(c.id);
        Type(c.id, c.bad);
        host.answers().ClearLog();
        Click(id::kModifyParameters);
        host.Advance(500);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(FramesOf(0x7E).empty());
        Type(c.id, before);
    }
}

// A list without a selection (a text named no item of it) is never sent as its first item:
// the module keeps its own setting.
TEST_F(ParameterFixture, AListWithoutSelectionKeepsTheModulesSetting) {
    module.parameters().SetPort1Format(0xA3);  // 9600 baud, 7 data bits, even parity
    module.parameters().SetPort1Protocol(0x02);
    module.parameters().SetPort1Role(1);
    StartFactoryEdition();
    for (int list : {1013, 1077, 1078, 1087, 1079, 1084}) window->Select(list, -1);
    Click(id::kModifyParameters);
    host.Advance(1000);
    ASSERT_EQ(FramesOf(0x7E).size(), 1U);
    const Bytes frame = FramesOf(0x7E).front();
    EXPECT_EQ((Bytes{frame[14], frame[15], frame[18]}), (Bytes{0xA3, 0x02, 0x01}));
    EXPECT_EQ(module.parameters().port1Format(), 0xA3);
}

TEST_F(ParameterFixture, TrailingLettersInANumberFieldFailTheTransferWithTheFrameworksMessage) {
    StartFactoryEdition();
    for (int field : {1152, 1151, 1153, 1156}) {
        SCOPED_TRACE(field);
        const std::string before = window->Text(field);
        Type(field, "12abc");
        host.answers().ClearLog();
        Click(id::kModifyParameters);
        host.Advance(500);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{kit::kNotAnInteger});
        EXPECT_TRUE(FramesOf(0x7E).empty());
        Type(field, before);
    }
    Type(1152, " 12 ");
    host.answers().ClearLog();
    Click(id::kModifyParameters);
    host.Advance(500);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"设置模块参数成功！"});
    EXPECT_EQ(module.parameters().diDebounce(), 12);
}

TEST_F(ParameterFixture, RepliesShorterThanTheirAnswerAreIgnored) {
    StartWithModule();
    const Bytes answer = module.Handle(WithCrc({0x01, 0x7F}));
    ASSERT_EQ(answer.size(), 57U);
    const Bytes oneShort = WithCrc(Bytes(answer.begin(), answer.begin() + 54));
    module.parameters().SetSoftAddress(42);
    const Bytes changed = module.Handle(WithCrc({0x01, 0x7F}));

    window->SetText(id::kSoftAddress, "77");
    Deliver(oneShort);
    EXPECT_EQ(window->Text(id::kSoftAddress), "77");
    Deliver(changed);
    EXPECT_EQ(window->Text(id::kSoftAddress), "42");

    window->linkState().lastSentTag = 10014;
    Deliver(WithCrc({0x01, 0x03, 0x02, 0x12}));
    EXPECT_EQ(window->Text(id::kInternalVersion), "V5006");
    Deliver(WithCrc({0x01, 0x03, 0x02, 0x12, 0x34}));
    EXPECT_EQ(window->Text(id::kInternalVersion), "V1234");
}

}  // namespace
