// Composing the parameter record: the entry rules, and which of the two stored points of a
// pair each analogue entry carries.

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "factory/record/ParameterRecord.h"
#include "factory/texts/ParameterReaders.h"
#include "platform/CodePage936.h"

namespace {

TEST(AppendEntry, GroupBreaksAndEmptyNamesAndValues) {
    std::string record;
    factory::AppendEntry(record, "软地址", "5");
    factory::AppendEntry(record, "换行符", "ignored");
    factory::AppendEntry(record, "", "");
    EXPECT_EQ(record, "软地址€5|\r\n~\r\n其它信息€0|\r\n");
}

class RecordTest : public projecttest::ProjectFixture {
  protected:
    void SetUp() override { Start(); }

    // The record's line for `name` ("name€value|"), empty when there is none.
    std::string Line(const std::string& name) {
        const auto composed = factory::ComposeRecord(window->context());
        const std::string text = platform::GbkToUtf8(composed.bytes.value_or(""));
        const std::size_t at = text.find("\r\n" + name + "€");
        if (at == std::string::npos) return {};
        const std::size_t start = at + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    }
};

// The calibration dialog's kept results travel by name into the record of the unit they were
// measured on, and only into that one; a line text naming them is read without keeping them.
TEST_F(RecordTest, TheCalibrationResultsTravelByNameForTheirUnitOnly) {
    app::AqVerificationResults& kept = window->context().order.aqResults;
    kept.verify20mA = {"20.001", "19.998"};
    kept.dqLow = {"0.012", "0.010"};
    kept.deviceNumber = window->context().fields.deviceNumber;
    EXPECT_EQ(Line("0路AQ通道20mA验证值"), "0路AQ通道20mA验证值€20.001|");
    EXPECT_EQ(Line("1路DQ通道低电平验证值"), "1路DQ通道低电平验证值€0.010|");
    host.answers().ClearLog();
    factory::ParseLineList(window->context(), "1路AQ通道20mA验证值€19.950|\r\n");
    EXPECT_EQ(kept.verify20mA[1], "19.998");
    EXPECT_TRUE(host.Boxes().empty());  // a recognised name
    window->context().fields.deviceNumber += "9";
    EXPECT_EQ(Line("0路AQ通道20mA验证值"), "");
    EXPECT_EQ(Line("1路DQ通道低电平验证值"), "");
}

TEST_F(RecordTest, VoltageEntriesTakeTheLargerPointAndCurrentEntriesTheSmaller) {
    struct Case {
        int channel;
        std::string voltage, current;  // of the zero and of the full-scale point
        std::string voltageEntry, currentEntry;
    };
    const Case cases[] = {
        {0, "3", "5", "5", "3"},
        {0, "9000", "20.000", "9000", "20.000"},
        {1, "4.5", "4.4", "4.5", "4.4"},
        // Equal values: AQ0's voltage entries and zero current entry take the current text,
        // its full-scale current entry the voltage text; AQ1's current entries take the voltage
        // text.
        {0, "2", "2.000", "2.000", ""},
        {1, "2", "2.000", "2.000", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + ": " + c.voltage + " / " + c.current);
        app::ModuleState& s = window->linkState().moduleState;
        for (app::AqCalibrationSet* set : {&s.voltageCalibrationSet, &s.currentCalibrationSet}) {
            const std::string& text = set == &s.voltageCalibrationSet ? c.voltage : c.current;
            (c.channel == 0 ? set->aq0Zero : set->aq1Zero) = text;
            (c.channel == 0 ? set->aq0Full : set->aq1Full) = text;
        }
        const std::string aq = std::to_string(c.channel) + "号AQ";
        EXPECT_EQ(Line(aq + "零点电压值"), aq + "零点电压值€" + c.voltageEntry + "|");
        EXPECT_EQ(Line(aq + "满度电压值"), aq + "满度电压值€" + c.voltageEntry + "|");
        if (c.currentEntry.empty()) {  // AQ0 on equality
            EXPECT_EQ(Line(aq + "零点电流值"), aq + "零点电流值€" + c.current + "|");
            EXPECT_EQ(Line(aq + "满度电流值"), aq + "满度电流值€" + c.voltage + "|");
        } else {
            EXPECT_EQ(Line(aq + "零点电流值"), aq + "零点电流值€" + c.currentEntry + "|");
            EXPECT_EQ(Line(aq + "满度电流值"), aq + "满度电流值€" + c.currentEntry + "|");
        }
    }
}

TEST_F(RecordTest, ListsContributeTheirSelectedItemAndEmptyFieldsZero) {
    window->Select(1087, 4);
    window->Select(1013, -1);
    window->Select(1117, 2);
    window->context().fields.debounce.clear();
    EXPECT_EQ(Line("1号串口校验位"), "1号串口校验位€Mark校验|");
    EXPECT_EQ(Line("1号串口波特率"), "1号串口波特率€0|");
    EXPECT_EQ(Line("1号AQ类型"), "1号AQ类型€开出|");
    EXPECT_EQ(Line("DI防抖时间"), "DI防抖时间€0|");
}

}  // namespace
