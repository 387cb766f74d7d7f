// The final-tuning download (1391) and the order download (1390 when the module already runs
// the ordered program), checked against the frames the simulated module received, written
// down from the protocol tables, and against the parameters it keeps afterwards.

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

// The module runs the ordered program: the order's points are written in the modes the lists
// show, then the parameter block with the order's values.
TEST_F(ParameterDownloadsTest, OrderParametersAreWrittenPointByPointThenAsABlock) {
    StartWithOrder(OrderText("V5006", "2.1",
                             "0路AQ零点电压值€150|0路AQ满度电压值€9500|1路AQ零点电压值€250|"
                             "1路AQ满度电压值€9600|DI防抖时间€37"));
    PressDownloadOrder();
    host.Advance(5000);

    EXPECT_EQ(ReceivedWithFunction(0x02),
              (std::vector<Bytes>{
                  WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x96}),  // 150
                  WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x11, 0x25, 0x1C}),  // 9500
                  WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x10, 0x00, 0xFA}),  // 250
                  WithCrc({0x01, 0x02, 0x00, 0x01, 0x00, 0x11, 0x25, 0x80}),  // 9600
              }));
    const std::vector<Bytes> blocks = ReceivedWithFunction(0x7E);
    ASSERT_EQ(blocks.size(), 1U);
    // The write's debounce time at bytes 21 and 22, low byte first.
    ASSERT_EQ(blocks[0].size(), 52U);
    EXPECT_EQ(Bytes(blocks[0].begin() + 21, blocks[0].begin() + 23), (Bytes{0x25, 0x00}));
    const sim::ParameterBlock& block = module.parameters();
    EXPECT_EQ(block.diDebounce(), 37);
    EXPECT_EQ(
        (std::vector<int>{block.aq0Zero(), block.aq0Full(), block.aq1Zero(), block.aq1Full()}),
        (std::vector<int>{150, 9500, 250, 9600}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"怎么还有不认识的? ~Bin文件名称",
                                                    "下载参数完成！", "设置模块参数成功！"}));
}

}  // namespace
