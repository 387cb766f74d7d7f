// The final-tuning download (1391) and the order download (1390 when the module already runs
// the ordered program), checked against the frames the simulated module received, written
// down from the protocol tables, and against the parameters it keeps afterwards.

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ProductionFixture.h"
#include "tests/module/parameters/CalibrationPointWrites.h"

namespace {

using paramtest::kCalibrationPointWrites;
using productiontest::Bytes;
using productiontest::kDevice;
using productiontest::kFinalTuning;
using productiontest::ProductionFixture;
using upgradetest::WithCrc;

class ParameterDownloadsTest : public ProductionFixture {
  protected:
    std::vector<Bytes> ReceivedWithFunction(std::uint8_t function) const {
        std::vector<Bytes> frames;
        for (const Bytes& f : Received()) {
            if (f.size() > 2 && f[0] == 0x01 && f[1] == function) frames.push_back(f);
        }
        return frames;
    }
};

TEST_F(ParameterDownloadsTest, FinalTuningIsWrittenInVoltageThenCurrentModeByteForByte) {
    StoreFinalTuning(kDevice, kFinalTuning);
    StartWithOrder(OrderText("V5006", "2.1"));
    ASSERT_EQ(window->Text(app::id::kDeviceNumber), kDevice);
    ASSERT_TRUE(window->UserClick(app::id::kDownloadFinalTuning));
    host.Advance(15000);

    EXPECT_EQ(ReceivedWithFunction(0x02), kCalibrationPointWrites);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"全部写入成功"});
    // Both outputs are back in voltage mode, each mode's points stored.
    const sim::ParameterBlock& block = module.parameters();
    EXPECT_EQ(block.aqFlags(), 0x33);
    EXPECT_EQ(
        (std::vector<int>{block.aq0Zero(), block.aq0Full(), block.aq1Zero(), block.aq1Full()}),
        (std::vector<int>{100, 9000, 200, 9100}));
    const auto& current = module.otherModeAqPoints();
    EXPECT_EQ(
        (std::vector<int>{current[0].zero, current[0].full, current[1].zero, current[1].full}),
        (std::vector<int>{1000, 5000, 1250, 4750}));
}

TEST_F(ParameterDownloadsTest, AFinalTuningThatCannotBeUsedWritesNothing) {
    const std::string notFound =
        "该设备终调参数未找到,请与研发联系或手动下载终调参数,设备编号:" + kDevice;
    const struct {
        std::string name;
        std::optional<std::string> text;
        std::vector<std::string> boxes;
    } cases[] = {
        {"none stored", std::nullopt, {notFound}},
        {"AQ0 voltage full equals zero",
         "0号AQ零点电压值€900|\r\n0号AQ满度电压值€900|\r\n",
         {"导入的零点满度参数不合法，请检查。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        std::filesystem::remove(settings.factoryDb);
        if (c.text) StoreFinalTuning(kDevice, *c.text);
        StartWithOrder(OrderText("V5006", "2.1"));
        const std::size_t before = ReceivedWithFunction(0x02).size();
        ASSERT_TRUE(window->UserClick(app::id::kDownloadFinalTuning));
        host.Advance(5000);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(ReceivedWithFunction(0x02).size(), before);
        EXPECT_TRUE(ReceivedWithFunction(0x7E).empty());
    }
}

// The module runs the ordered program: the parameter block with the order's values goes
// first, then the order's points in the modes the lists show; the download is done once the
// module has answered all of them.
TEST_F(ParameterDownloadsTest, OrderParametersAreWrittenAsABlockThenPointByPoint) {
    StartWithOrder(OrderText("V5006", "2.1",
                             "0路AQ零点电压值€150|0路AQ满度电压值€9500|1路AQ零点电压值€250|"
                             "1路AQ满度电压值€9600|DI防抖时间€37"));
    PressDownloadOrder();
    host.Advance(5000);

    std::vector<Bytes> writes;
    for (const Bytes& f : Received()) {
        if (f.size() > 2 && (f[1] == 0x7E || f[1] == 0x02)) writes.push_back(f);
    }
    ASSERT_EQ(writes.size(), 5U);
    // The write's debounce time at bytes 21 and 22, low byte first.
    ASSERT_EQ(writes[0].size(), 52U);
    EXPECT_EQ(writes[0][1], 0x7E);
    EXPECT_EQ(Bytes(writes[0].begin() + 21, writes[0].begin() + 23), (Bytes{0x25, 0x00}));
    EXPECT_EQ(std::vector<Bytes>(writes.begin() + 1, writes.end()),
              (std::vector<Bytes>{
                  WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x96}),  // 150
                  WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x25, 0x1C}),  // 9500
                  WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x00, 0xFA}),  // 250
                  WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x25, 0x80}),  // 9600
              }));
    const sim::ParameterBlock& block = module.parameters();
    EXPECT_EQ(block.diDebounce(), 37);
    EXPECT_EQ(
        (std::vector<int>{block.aq0Zero(), block.aq0Full(), block.aq1Zero(), block.aq1Full()}),
        (std::vector<int>{150, 9500, 250, 9600}));
    // The order's first item opens a group: read as an item, not as an unknown name.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"设置模块参数成功！", "下载参数完成！"}));
}

// An order that names no calibration point writes none: the module keeps its own.
TEST_F(ParameterDownloadsTest, AnOrderWithoutPointsLeavesTheCalibrationAlone) {
    StartWithOrder(
        OrderText("V5006", "2.1", "0路AQ通道类型€电压输出|1路AQ通道类型€电压输出|部门编号€12"));
    const sim::ParameterBlock& block = module.parameters();
    const std::vector<int> points{block.aq0Zero(), block.aq0Full(), block.aq1Zero(),
                                  block.aq1Full()};
    const auto otherMode = module.otherModeAqPoints();
    PressDownloadOrder();
    host.Advance(5000);

    EXPECT_TRUE(ReceivedWithFunction(0x02).empty());
    EXPECT_EQ(ReceivedWithFunction(0x7E).size(), 1U);
    EXPECT_EQ(
        (std::vector<int>{block.aq0Zero(), block.aq0Full(), block.aq1Zero(), block.aq1Full()}),
        points);
    EXPECT_EQ(module.otherModeAqPoints()[0].zero, otherMode[0].zero);
    EXPECT_EQ(module.otherModeAqPoints()[1].full, otherMode[1].full);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"设置模块参数成功！", "下载参数完成！"}));
}

// The final tuning has stored both modes' points; the order then turns AQ0 into a current
// output with points of its own. Each point lands in its own mode: AQ0's voltage points stay
// those of the final tuning.
TEST_F(ParameterDownloadsTest, AModeChangingOrderLeavesEachModesPointsAsTheTextsSay) {
    StoreFinalTuning(kDevice, kFinalTuning);
    StartWithOrder(OrderText("V5006", "2.1",
                             "0路AQ通道类型€电流输出|0路AQ零点电流值€4.5|0路AQ满度电流值€19.5"));
    ASSERT_TRUE(window->UserClick(app::id::kDownloadFinalTuning));
    host.Advance(15000);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"全部写入成功"});
    host.answers().ClearLog();
    const std::size_t before = Received().size();

    PressDownloadOrder();
    host.Advance(5000);

    const std::vector<Bytes> received = Received();
    std::vector<Bytes> writes;
    for (std::size_t i = before; i < received.size(); ++i) {
        const Bytes& f = received[i];
        if (f.size() > 2 && (f[1] == 0x7E || f[1] == 0x02)) writes.push_back(f);
    }
    ASSERT_EQ(writes.size(), 5U);
    // The block first, with AQ0 analogue in current mode and AQ1 in voltage mode.
    EXPECT_EQ(writes[0][1], 0x7E);
    EXPECT_EQ(writes[0][20], 0x23);
    EXPECT_EQ(std::vector<Bytes>(writes.begin() + 1, writes.end()),
              (std::vector<Bytes>{
                  WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x04, 0x65}),  // 4.5 mA
                  WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x13, 0x0B}),  // 19.5 mA
                  WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x00, 0xC8}),  // 200 mV
                  WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x23, 0x8C}),  // 9100 mV
              }));
    const sim::ParameterBlock& block = module.parameters();
    EXPECT_EQ(block.aqFlags(), 0x23);
    EXPECT_EQ(
        (std::vector<int>{block.aq0Zero(), block.aq0Full(), block.aq1Zero(), block.aq1Full()}),
        (std::vector<int>{1125, 4875, 200, 9100}));
    const auto& otherMode = module.otherModeAqPoints();
    EXPECT_EQ((std::vector<int>{otherMode[0].zero, otherMode[0].full, otherMode[1].zero,
                                otherMode[1].full}),
              (std::vector<int>{100, 9000, 1250, 4750}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"设置模块参数成功！", "下载参数完成！"}));
}

// "下载参数完成！" only once every write of the order has been answered: a write the module
// does not answer, or one refused before it leaves, is named in the failure box instead.
TEST_F(ParameterDownloadsTest, TheOrderIsDoneOnlyWhenEveryWriteWasAnswered) {
    const std::string orderText =
        OrderText("V5006", "2.1", "0路AQ零点电压值€150|0路AQ满度电压值€9500");
    const struct {
        std::string name;
        std::function<void()> fault;  // before the press
        bool silentAfterBlock;
        std::string failedStep;
    } cases[] = {
        {"silent", [this] { module.faults().silent = true; }, false, "写模块参数"},
        {"silent after the block", [] {}, true, "0路AQ零点"},
        {"soft address out of range",
         [this] {
             window->SetText(app::id::kSoftAddress, "300");
             window->UpdateData(true);
         },
         false, "写模块参数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        module.faults().silent = false;
        StartWithOrder(orderText);
        const std::size_t writesBefore =
            ReceivedWithFunction(0x7E).size() + ReceivedWithFunction(0x02).size();
        c.fault();
        PressDownloadOrder();
        if (c.silentAfterBlock) {
            // The module falls silent as the first point write reaches it.
            port.SetWriteObserver([this](std::span<const std::uint8_t> frame) {
                if (frame.size() > 1 && frame[1] == 0x02) module.faults().silent = true;
            });
        }
        host.Advance(10000);
        port.SetWriteObserver(nullptr);
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "下载参数完成！"), 0);
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(),
                             "下载订单参数失败，未完成的步骤：" + c.failedStep),
                  1);
        if (c.name == "soft address out of range") {
            EXPECT_EQ(boxes.front(), "\"软地址\"：请输入一个介于 0 和 255 之间的整数。");
            EXPECT_EQ(ReceivedWithFunction(0x7E).size() + ReceivedWithFunction(0x02).size(),
                      writesBefore);
        }
    }
}

// The order is read in the order names only: "1号串口波特率" is the second port's. A value no
// item begins with leaves the module's setting as it is and is told.
TEST_F(ParameterDownloadsTest, APortTheOrderDoesNotMatchKeepsTheModulesSetting) {
    const struct {
        std::string item;
        std::uint8_t port1Baud, port2Baud;
        std::vector<std::string> boxes;
    } cases[] = {
        {"1号串口波特率€19200 bps", 3, 4, {}},
        {"0号串口波特率€999", 3, 3, {"没有相符的选项，模块保留原值: 0号串口波特率 999"}},
        {"0号串口波特率€bps", 3, 3, {"没有相符的选项，模块保留原值: 0号串口波特率 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        window.reset();
        module.parameters().SetPort1Format(0x03);  // 9600 baud, 1 stop bit, 8 data bits
        module.parameters().SetPort2Format(0x03);
        StartWithOrder(OrderText("V5006", "2.1", c.item));
        PressDownloadOrder();
        host.Advance(5000);
        EXPECT_EQ(module.parameters().port1Format() & 0x0F, c.port1Baud);
        EXPECT_EQ(module.parameters().port2Format() & 0x0F, c.port2Baud);
        std::vector<std::string> boxes = c.boxes;
        boxes.insert(boxes.end(), {"设置模块参数成功！", "下载参数完成！"});
        EXPECT_EQ(BoxTexts(), boxes);
    }
}

// An order value its field cannot carry is refused with the item's name when the order is
// applied; the module keeps its value and the rest of the order is written.
TEST_F(ParameterDownloadsTest, AnOrderValueThatDoesNotFitIsRefusedWithItsName) {
    for (const std::string value : {"65536", "12abc", "-1"}) {
        SCOPED_TRACE(value);
        window.reset();
        module.parameters().SetDiDebounce(20);
        StartWithOrder(OrderText("V5006", "2.1", "DI防抖时间€" + value + "|自恢复控制字€9"));
        PressDownloadOrder();
        host.Advance(5000);
        EXPECT_EQ(module.parameters().diDebounce(), 20);
        EXPECT_EQ(module.parameters().selfRecoveryControl(), 9);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                                  "参数值不合法，未采用: DI防抖时间 " + value + "（0～65535）",
                                  "设置模块参数成功！", "下载参数完成！"}));
    }
}

}  // namespace
