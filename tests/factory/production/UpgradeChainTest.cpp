// The whole production chain behind one press of "下载订单参数": the module with program V5006
// and boot loader 2.1 is brought to boot loader 2.2 and program V5101 (IAP program, boot image,
// power cycle, ordered image from the factory database), its defaults are restored, and it is
// given its final-tuning and order parameters.

#include <algorithm>
#include <string>
#include <vector>

#include "ProductionFixture.h"

namespace {

using productiontest::Bytes;
using productiontest::kDevice;
using productiontest::kFinalTuning;
using productiontest::ProductionFixture;

class UpgradeChainTest : public ProductionFixture {};

TEST_F(UpgradeChainTest, OnePressBringsTheModuleToTheOrderedFirmwareAndParameters) {
    const Bytes program = StoreChainFiles();
    StartWithOrder(OrderText("V5101", "2.2", "DI防抖时间€37"));

    PressDownloadOrder();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Status(), "自动升级：下载IAP程序 ./IAP.bin");
    RunChain(120000);
    host.Advance(15000);  // the final writes

    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(module.InBootLoader());
    EXPECT_EQ(module.bootLoaderVersion(), 0x22);
    EXPECT_EQ(module.deviceVersion(), 0x5101);
    Bytes padded = program;  // six packets, the last filled up with 0xFF
    padded.resize(6 * 512, 0xFF);
    EXPECT_EQ(module.download().program, padded);
    const sim::ParameterBlock& block = module.parameters();
    EXPECT_EQ(block.diDebounce(), 37);
    const auto& current = module.otherModeAqPoints();  // 4, 20, 5, 19 mA
    EXPECT_EQ(
        (std::vector<int>{current[0].zero, current[0].full, current[1].zero, current[1].full}),
        (std::vector<int>{1000, 5000, 1250, 4750}));
    EXPECT_EQ(
        (std::vector<int>{block.aq0Zero(), block.aq0Full(), block.aq1Zero(), block.aq1Full()}),
        (std::vector<int>{100, 9000, 200, 9100}));

    // The three downloads in their order, each whole.
    std::vector<std::size_t> counts;
    for (const Bytes& frame : DownloadFrames()) {
        if (frame[1] == 0x85) counts.push_back(frame[2]);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 6}));
    const std::vector<std::string> boxes = BoxTexts();
    for (const char* expected : {"请为设备重新上电，重新上完电后再点我！", "等待下位机初始化结束",
                                 "下载参数完成！", "全部写入成功"}) {
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), expected), boxes.end()) << expected;
    }
    // The module answers as a boot loader between the downloads; that is no news to box.
    EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "无用户程序，请升级用户程序"), boxes.end());
}

// The restore queued while an equal parameter read still waits: the queue drops the restore's
// own read, yet the final downloads, which wait for the restored block, still come.
TEST_F(UpgradeChainTest, TheFinalDownloadsComeWhenTheRestoresReadWasMergedWithAnEarlierOne) {
    StoreFinalTuning(kDevice, kFinalTuning);
    StartWithOrder(OrderText("V5006", "2.1", "DI防抖时间€37"));
    ASSERT_TRUE(window->UserClick(app::id::kReadParameters));
    settings.workflowState = 5;
    window->engine().hooks().restoreDefaults();
    host.Advance(20000);

    const std::vector<std::string> boxes = BoxTexts();
    for (const char* expected : {"全部写入成功", "下载参数完成！"}) {
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), expected), boxes.end()) << expected;
    }
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(module.parameters().diDebounce(), 37);
}

// Final-tuning points the write-all refuses: the order parameters still follow, as for a
// device without final tuning (no write-all will end to bring them), and the refused points
// are not written by the order either.
TEST_F(UpgradeChainTest, TheOrderDownloadFollowsARefusedFinalTuning) {
    StoreFinalTuning(kDevice, "0号AQ零点电压值€900|\r\n0号AQ满度电压值€900|\r\n");
    StartWithOrder(OrderText("V5006", "2.1", "DI防抖时间€37"));
    const std::uint16_t zero = module.parameters().aq0Zero();
    const std::uint16_t full = module.parameters().aq0Full();
    settings.workflowState = 5;
    window->engine().hooks().restoreDefaults();
    host.Advance(20000);

    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"导入的零点满度参数不合法，请检查。",
                                                    "设置模块参数成功！", "下载参数完成！"}));
    EXPECT_EQ(module.parameters().diDebounce(), 37);
    EXPECT_EQ(module.parameters().aq0Zero(), zero);
    EXPECT_EQ(module.parameters().aq0Full(), full);
    EXPECT_EQ(State(), 0);
}

// Between the chain's downloads, while the next step waits for its timer, Escape asks before
// it ends the program; "No" leaves the chain to go on to its end.
TEST_F(UpgradeChainTest, EscapeBetweenTheChainsDownloadsAsksFirst) {
    StoreChainFiles();
    StartWithOrder(OrderText("V5101", "2.2", "DI防抖时间€37"));
    PressDownloadOrder();
    while (window->linkState().upgradeActive) host.Advance(10);
    ASSERT_TRUE(host.IsTimerRunning(*window, app::timer::kWorkflowStep));
    host.answers().ClearLog();
    host.answers().PushBox(kit::kIdNo);
    window->UserCancel();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"正在执行生产流程，是否确认要退出？"});
    ASSERT_TRUE(window->HasWindow());
    RunChain(120000);
    host.Advance(15000);
    EXPECT_EQ(module.deviceVersion(), 0x5101);
    EXPECT_EQ(module.parameters().diDebounce(), 37);
}

}  // namespace
