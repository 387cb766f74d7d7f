// The production chain behind "下载订单参数" (IAP program, boot image, power cycle, ordered
// program, restore of the defaults, final tuning, order parameters), with the simulated module
// failing from one of its requests on: it falls silent, answers with a corrupt CRC, answers in
// two pieces far apart, or its port disappears. Whatever happens, the chain must stop where it
// failed: its failure said, no later step's success shown, nothing pending, no request of the
// chain left waiting, no stray timer. Once the module is back nothing goes on with the chain
// unasked, a parameter read succeeds (unless a broken-off download left the module in its boot
// loader), and a new press brings the module to the ordered program and parameters.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/factory/production/ProductionFixture.h"
#include "tests/faults/ModuleFault.h"
#include "upgrade/WorkflowSteps.h"

namespace {

using faulttest::ApplyModuleFault;
using faulttest::Fault;
using productiontest::Bytes;
using productiontest::ProductionFixture;

namespace id = app::id;
namespace workflow = upgrade::workflow;

// The part of the chain a request belongs to; it decides what a failure there must show. The
// order writes its block first, then its points.
enum class Phase { Download, Restore, FinalTuning, OrderBlock, OrderPoints };

// The module fails from the `nth` request (from 0) with function `function` the chain sends.
// `restart`: a new press must then run the whole chain (one step of each part, to stay fast).
struct Step {
    const char* name;
    std::uint8_t function;
    int nth;
    Phase phase;
    bool restart;
};

// The chain sends three downloads (0x84 enter, 0x85 count, 0x86 packets: 2, 2 and 6 of them),
// the new program's first parameter read (0x7F), the restore (0x92) and its read, then the
// final tuning's write-all sequence (0x7E block writes, 0x02 point writes, 0x7F reads: voltage
// pass, current pass, closing write) and the order's block write and four point writes.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"IapEnter", 0x84, 0, Phase::Download, true},
        {"IapLastPacket", 0x86, 1, Phase::Download, false},
        {"BootEnter", 0x84, 1, Phase::Download, false},
        {"BootCount", 0x85, 1, Phase::Download, true},
        {"BootLastPacket", 0x86, 3, Phase::Download, false},
        {"ProgramEnterAfterPowerCycle", 0x84, 2, Phase::Download, true},
        {"ProgramFirstPacket", 0x86, 4, Phase::Download, false},
        {"ProgramLastPacket", 0x86, 9, Phase::Download, true},
        {"NewProgramRead", 0x7F, 0, Phase::Restore, false},
        {"Restore", 0x92, 0, Phase::Restore, true},
        {"RestoredRead", 0x7F, 1, Phase::Restore, false},
        {"FinalTuningVoltageBlock", 0x7E, 0, Phase::FinalTuning, false},
        {"FinalTuningVoltagePoint", 0x02, 1, Phase::FinalTuning, false},
        {"FinalTuningCurrentPoint", 0x02, 4, Phase::FinalTuning, true},
        {"FinalTuningClosingBlock", 0x7E, 2, Phase::FinalTuning, false},
        {"OrderBlock", 0x7E, 3, Phase::OrderBlock, true},
        {"OrderFirstPoint", 0x02, 8, Phase::OrderPoints, false},
    };
    return steps;
}

// The successes the chain shows, each with the part it belongs to: a failure in a part must
// show no success of that part or a later one. ("下载参数完成！" comes once the module has
// answered the order's last write; "升级完毕" ends a download outside the chain only.)
const std::vector<std::pair<Phase, std::string>>& Successes() {
    static const std::vector<std::pair<Phase, std::string>> successes = {
        {Phase::FinalTuning, "全部写入成功"},
        {Phase::OrderBlock, "设置模块参数成功！"},
        {Phase::OrderBlock, "升级完毕"},
        {Phase::OrderPoints, "下载参数完成！"},
    };
    return successes;
}

constexpr std::int64_t kRunMs = 40000;  // the chain up to the fault, then the time-outs

class ProductionChainFaultTest
    : public ProductionFixture,
      public ::testing::WithParamInterface<std::tuple<std::size_t, Fault>> {
  protected:
    bool HasBox(const std::string& text) const {
        const std::vector<std::string> boxes = BoxTexts();
        return std::find(boxes.begin(), boxes.end(), text) != boxes.end();
    }

    // Presses "下载订单参数" with the module failing from `step` on (none when null) and runs
    // the chain; returns whether the step was reached.
    bool RunChainFailingAt(const Step* step, Fault fault) {
        int seen = 0;
        port.SetWriteObserver([&](std::span<const std::uint8_t> frame) {
            if (step == nullptr || frame.size() < 2 || frame[1] != step->function) return;
            if (seen++ == step->nth) ApplyModuleFault(module, port, fault);
        });
        PressDownloadOrder();
        host.Advance(kRunMs);
        port.SetWriteObserver(nullptr);
        return step == nullptr || seen > step->nth;
    }

    void ExpectStoppedConsistently(const Step& step, Fault fault) {
        for (const auto& [phase, text] : Successes()) {
            EXPECT_FALSE(phase >= step.phase && HasBox(text)) << text;
        }
        const app::LinkState& link = window->linkState();
        if (step.phase == Phase::Download) {
            EXPECT_TRUE(HasBox("升级用户程序失败，请重新升级"));
        }
        if (step.phase == Phase::Restore && fault != Fault::Gone) {
            EXPECT_TRUE(HasBox("自动升级已停止：恢复默认参数失败，请检查模块后重新下载订单参数"));
        }
        if (step.phase == Phase::FinalTuning) {
            EXPECT_TRUE(HasBox("全部写入失败"));
        }
        if (step.phase >= Phase::OrderBlock) {
            const std::string failed = "下载订单参数失败，未完成的步骤：";
            EXPECT_TRUE(
                HasBox(failed + (step.phase == Phase::OrderBlock ? "写模块参数" : "0路AQ零点")));
        }
        EXPECT_EQ(link.pendingOperation, 0);
        EXPECT_FALSE(link.upgradeActive);
        EXPECT_TRUE(ChainAtRest()) << State();
        // An unplug during a download of the chain used to leave it idle, not failed.
        if (step.phase == Phase::Download) {
            EXPECT_EQ(State(), workflow::kFailed);
        }
        EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kWorkflowStep));
        EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kReopen));
        EXPECT_EQ(host.IsTimerRunning(*window, app::timer::kPortRetry), fault == Fault::Gone);
    }

    // The line works again; the module is as the failure left it (in its boot loader when a
    // download broke off). Finding it again must not go on with the chain.
    void BringModuleBack() {
        const std::size_t before = ChainWrites();
        module.faults() = sim::Faults{};
        port.Replug();
        host.Advance(10000);
        EXPECT_EQ(ChainWrites(), before) << "the chain went on with the module found again";
        for (const devlink::CRealData& queued : window->linkState().queue.Entries()) {
            EXPECT_FALSE(queued.data.empty() || IsChainWrite(queued.data[1]))
                << "a request of the chain still queued: tag " << queued.tag;
        }
        EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kPortRetry));
    }

    // A parameter read succeeds, and neither it nor a write-all goes on with the chain.
    void ExpectModuleServedAlone() {
        ASSERT_TRUE(window->linkState().currentModule.has_value());
        window->engine().hooks().startReadBack();  // the write-all needs both modes' points
        host.Advance(3000);
        host.answers().ClearLog();
        const std::size_t before = ChainWrites();
        window->SetText(id::kSoftAddress, "");
        ASSERT_TRUE(window->UserClick(id::kReadParameters));
        host.Advance(1000);
        EXPECT_EQ(window->Text(id::kSoftAddress), "1");
        host.Advance(5000);
        EXPECT_EQ(ChainWrites(), before) << "the read went on with the chain";
        ASSERT_TRUE(window->UserClick(id::kWriteAll));
        host.Advance(10000);
        EXPECT_TRUE(HasBox("全部写入成功"));
        EXPECT_FALSE(HasBox("下载参数完成！")) << "the write-all went on with the chain";
    }

    // No chain, or one that failed: no step reacts to either. (A press that finds the ordered
    // program running downloads the order parameters and leaves a failed chain's state.)
    bool ChainAtRest() const { return State() == workflow::kIdle || State() == workflow::kFailed; }

    static bool IsChainWrite(std::uint8_t function) {
        return function == 0x84 || function == 0x85 || function == 0x86 || function == 0x92 ||
               function == 0x7E || function == 0x02;
    }

    std::size_t ChainWrites() const {
        const std::vector<Bytes> received = Received();
        return static_cast<std::size_t>(
            std::count_if(received.begin(), received.end(),
                          [](const Bytes& f) { return f.size() >= 2 && IsChainWrite(f[1]); }));
    }

    void ExpectChainCompletes() {
        host.answers().ClearLog();
        ASSERT_TRUE(RunChainFailingAt(nullptr, Fault::Silent));
        EXPECT_TRUE(ChainAtRest()) << State();
        EXPECT_EQ(module.bootLoaderVersion(), 0x22);
        EXPECT_EQ(module.deviceVersion(), 0x5101);
        EXPECT_EQ(module.parameters().diDebounce(), 37);
        EXPECT_TRUE(HasBox("下载参数完成！"));
        EXPECT_TRUE(HasBox("设置模块参数成功！"));
    }
};

TEST_P(ProductionChainFaultTest, AFailingModuleStopsTheChainWhereItFailed) {
    const Step& step = Steps()[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
    StoreChainFiles();
    StartWithOrder(OrderText("V5101", "2.2", "DI防抖时间€37"));

    ASSERT_TRUE(RunChainFailingAt(&step, fault)) << "the chain never sent that request";
    ExpectStoppedConsistently(step, fault);
    BringModuleBack();
    if (!module.InBootLoader()) ExpectModuleServedAlone();
    if (step.restart) ExpectChainCompletes();
}

INSTANTIATE_TEST_SUITE_P(Steps, ProductionChainFaultTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Steps().size()),
                                            ::testing::Values(Fault::Silent, Fault::Corrupt,
                                                              Fault::Pieces, Fault::Gone)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, Fault>>& param) {
                             return std::string(Steps()[std::get<0>(param.param)].name) + "_" +
                                    faulttest::Name(std::get<1>(param.param));
                         });

}  // namespace
