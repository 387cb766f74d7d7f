// The order text of the command line, applied when the window starts and shown at once.

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "app/Application.h"
#include "factory/record/ParameterRecord.h"

namespace {

namespace id = app::id;

class StartOrderTest : public projecttest::ProjectFixture {};

TEST_F(StartOrderTest, TheOrdersValuesAreInTheWindowAtStart) {
    order.orderText =
        "~0号串口波特率€500K bps|1号串口数据位€7位|0路AQ通道类型€电流输出|软地址€23|"
        "0号AQ零点电流值€4.000|Bin版本号€V5007";
    Start();
    EXPECT_EQ(window->SelectedText(1013), "500K");
    EXPECT_EQ(window->SelectedText(1081), "7");
    EXPECT_EQ(window->SelectedText(1115), "电流");
    EXPECT_EQ(window->Text(id::kSoftAddress), "23");
    EXPECT_EQ(window->linkState().moduleState.currentCalibrationSet.aq0Zero, "4.000");
    EXPECT_EQ(order.imageVersion, "V5007");
    EXPECT_TRUE(window->IsEnabled(id::kUploadParameters));
    EXPECT_TRUE(window->IsEnabled(id::kDownloadOrder));
    EXPECT_TRUE(BoxTexts().empty());
}

// The items before the first group are read a second time; without a group, once.
TEST_F(StartOrderTest, ItemsBeforeTheFirstGroupAreReadTwice) {
    order.orderText = "甲€1|乙€2|~丙€3";
    Start();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"怎么还有不认识的? 甲", "怎么还有不认识的? 乙",
                                                    "怎么还有不认识的? 丙", "怎么还有不认识的? 甲",
                                                    "怎么还有不认识的? 乙"}));
    host.answers().ClearLog();
    window.reset();
    order.orderText = "甲€1";
    Start();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"怎么还有不认识的? 甲"});
}

TEST_F(StartOrderTest, TheDiagnosticSampleUsesOnlyNamesTheToolKnows) {
    order.orderText = app::kDiagnosticOrderText;
    Start();
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(window->SelectedText(1013), "9600");
    EXPECT_EQ(window->SelectedText(1077), "8");
    EXPECT_EQ(window->SelectedText(1078), "1");
    EXPECT_EQ(window->SelectedText(1115), "电流");
    EXPECT_EQ(order.imageFileName, "RAZ6100.BIN");
    EXPECT_EQ(window->context().texts.departmentNumber, 1);
    // The upload's header takes the employee number from bytes 5 to 17 of the order.
    EXPECT_EQ(factory::UploadHeader(window->context()).employeeNumber, "E202600100001");
}

}  // namespace
