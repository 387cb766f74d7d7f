// The read-back and write-all sequences against a module that keeps calibration points for
// each analogue mode.

#include <string>
#include <vector>

#include "ParameterFixture.h"
#include "app/MainWindowIds.h"
#include "tests/module/parameters/CalibrationPointWrites.h"

namespace {

using paramtest::Bytes;
using paramtest::kCalibrationPointWrites;
using paramtest::ParameterFixture;
using paramtest::WithCrc;
namespace id = app::id;

using Texts = std::vector<std::string>;

// AQ0 zero, AQ0 full scale, AQ1 zero, AQ1 full scale.
Texts Points(const app::AqCalibrationSet& s) {
    return {s.aq0Zero, s.aq0Full, s.aq1Zero, s.aq1Full};
}

const Texts kVoltagePoints{"100", "9000", "200", "9100"};
const Texts kCurrentPoints{"4.000", "20.000", "5.000", "19.000"};

class SequencesTest : public ParameterFixture {
  protected:
    // AQ0 in current mode, AQ1 a switched output; each keeps other points per mode.
    void SetUp() override {
        sim::ParameterBlock& block = module.parameters();
        block.SetAqFlags(0x01);
        block.SetAq0Zero(1000);
        block.SetAq0Full(5000);
        block.SetAq1Zero(1250);
        block.SetAq1Full(4750);
        module.otherModeAqPoints() = {{{100, 9000}, {200, 9100}}};
        StartFactoryEdition();
    }

    // Starts the read-back as "保存参数" does and runs it to its end.
    void ReadBack() {
        window->engine().hooks().startReadBack();
        host.Advance(3000);
    }

    // The module's points of both modes, in the order of kCalibrationPointWrites' values.
    std::vector<int> ModulePoints() {
        const sim::ParameterBlock& p = module.parameters();
        const auto& other = module.otherModeAqPoints();
        return {other[0].zero, other[0].full, other[1].zero, other[1].full,
                p.aq0Zero(),   p.aq0Full(),   p.aq1Zero(),   p.aq1Full()};
    }

    // Function bytes 20 of the parameter writes, the mode flags each phase wrote.
    std::vector<int> WrittenModes() const {
        std::vector<int> modes;
        for (const Bytes& frame : FramesOf(0x7E)) modes.push_back(frame[20]);
        return modes;
    }
};

TEST_F(SequencesTest, ReadBackGathersEachModesPointsAndRestoresTheModeLists) {
    int records = 0;
    window->engine().hooks().readBackRecord = [&] {
        ++records;
        // The record sees both sets and the lists as the person left them.
        EXPECT_EQ(Points(window->linkState().moduleState.voltageCalibrationSet), kVoltagePoints);
        EXPECT_EQ(Points(window->linkState().moduleState.currentCalibrationSet), kCurrentPoints);
        EXPECT_EQ(window->SelectedText(id::kAq0Mode), "电流");
        EXPECT_EQ(window->SelectedText(id::kAq1Mode), "开出");
    };
    ReadBack();
    EXPECT_EQ(records, 1);
    EXPECT_EQ(window->linkState().pendingOperation, 0);
    EXPECT_EQ(window->linkState().moduleState.savedAqModes, 0x12);
    EXPECT_EQ(WrittenModes(), (std::vector<int>{0x33, 0x03, 0x01}));
    EXPECT_EQ(window->SelectedText(id::kAq0Mode), "电流");
    EXPECT_EQ(window->SelectedText(id::kAq1Mode), "开出");
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SequencesTest, WriteAllWritesEachSetInItsOwnModeAndReportsSuccess) {
    ReadBack();
    const std::size_t writesBefore = FramesOf(0x7E).size();
    module.parameters().SetAq0Zero(1);  // spoil the module's points: write all brings them back
    module.otherModeAqPoints() = {{{2, 3}, {4, 5}}};

    Click(id::kWriteAll);
    host.Advance(8000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"全部写入成功"});
    EXPECT_EQ(FramesOf(0x02), kCalibrationPointWrites);
    const std::vector<int> modes = WrittenModes();
    EXPECT_EQ(std::vector<int>(modes.begin() + static_cast<long>(writesBefore), modes.end()),
              (std::vector<int>{0x33, 0x03, 0x01}));
    EXPECT_EQ(ModulePoints(), (std::vector<int>{100, 9000, 200, 9100, 1000, 5000, 1250, 4750}));
    EXPECT_EQ(window->linkState().pendingOperation, 0);
    EXPECT_EQ(window->SelectedText(id::kAq0Mode), "电流");
    EXPECT_EQ(window->SelectedText(id::kAq1Mode), "开出");
}

TEST_F(SequencesTest, WriteAllFailsWhenTheModuleFallsSilentMidway) {
    ReadBack();
    module.faults().stopAfterFrames = static_cast<int>(module.AnsweredCount()) + 4;
    Click(id::kWriteAll);
    host.Advance(8000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"全部写入失败"});
    EXPECT_EQ(window->linkState().pendingOperation, 0);
}

TEST_F(SequencesTest, WriteAllNeedsEveryFullScalePointAboveItsZero) {
    window->linkState().moduleState.voltageCalibrationSet = {"100", "9000", "200", "9100"};
    window->linkState().moduleState.currentCalibrationSet = {"4", "20", "19", "19"};
    Click(id::kWriteAll);
    host.Advance(1000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"导入的零点满度参数不合法，请检查。"});
    EXPECT_TRUE(FramesOf(0x7E).empty());
    EXPECT_EQ(window->linkState().pendingOperation, 0);
}

TEST_F(SequencesTest, EveryCalibrationAnswerPausesTheWindowFor300Milliseconds) {
    const std::int64_t before = host.Now();
    Deliver(WithCrc({0x01, 0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x64}));
    EXPECT_EQ(host.Now() - before, 300);
}

}  // namespace
