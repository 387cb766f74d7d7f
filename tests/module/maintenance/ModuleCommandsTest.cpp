// The maintenance buttons against the simulated module: the frames they send, the question
// before restoring the defaults, force run without a module, and the refusals without one.

#include <algorithm>

#include "kit/Types.h"
#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
using simtest::WithCrc;
namespace id = app::id;

// Clicks the maintenance buttons and checks both sides of the exchange: the frames the simulated
// module receives and the boxes the window shows. Click notes how many frames have arrived,
// empties the box log, clicks and advances the virtual time, so its result and BoxTexts describe
// that one click. WithoutPolls then removes the cyclic I/O read, which may fall anywhere in that
// time. Commands that change parameters are followed by the parameter read and the device-version
// read, hence the shared frames here.
const Bytes kParameterRead = WithCrc({0x01, 0x7F});
const Bytes kDeviceVersionRead = WithCrc({0x01, 0x03, 0x04, 0x8C, 0x00, 0x01});
const Bytes kRestoreDefaults = WithCrc({0x01, 0x92});

class MaintenanceTest : public MainWindowFixture {
  protected:
    // The module found, and the reads of the start-up and the hardware-version read done.
    void StartAndSettle() {
        StartAndFindModule();
        // Without this wait, reads still queued from the start could arrive after Click has taken
        // its count and be mistaken for frames of the button.
        host.Advance(1000);
    }

    // Clicks `control` and lets the answers come; returns the frames the module received.
    std::vector<Bytes> Click(int control, std::int64_t waitMs = 200) {
        const std::size_t before = Received().size();
        // This empties the log of shown boxes but must leave pushed answers in place: the restore
        // tests push theirs before calling Click.
        host.answers().ClearLog();
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(window->UserClick(control));
        host.Advance(waitMs);
        const auto frames = Received();
        return {frames.begin() + static_cast<long>(before), frames.end()};
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.Boxes()) texts.push_back(box.text);
        return texts;
    }
};

// The frames of `frames` that are not I/O polls.
std::vector<Bytes> WithoutPolls(const std::vector<Bytes>& frames) {
    // This is the read of 12 registers from 0x2714. The whole frame is compared, so other 0x03
    // requests, such as the device-version read, stay in the result.
    const Bytes poll = WithCrc({0x01, 0x03, 0x27, 0x14, 0x00, 0x0C});
    std::vector<Bytes> rest;
    std::copy_if(frames.begin(), frames.end(), std::back_inserter(rest),
                 [&](const Bytes& f) { return f != poll; });
    return rest;
}

TEST_F(MaintenanceTest, SingleCommandsSendTheirFrameAndShowTheAnswer) {
    StartAndSettle();
    window->Show(id::kBackupParameters, true);
    window->Show(id::kRestoreParameters, true);
    // The rows run in order on one module. Control 1132 appears twice because it toggles: the
    // first click sends 0x01 and the second 0x00.
    const struct {
        int control;
        Bytes frames;  // the request, without CRC
        std::vector<std::string> boxes;
        bool readsParameters;
    } cases[] = {
        {1129, {0x01, 0x82}, {"清除当前指令和运行使能成功!"}, false},
        {1128, {0x01, 0x83, 0x01}, {"灯板自动检测!"}, false},
        {1130, {0x01, 0x83, 0x00}, {"灯板不自动检测!"}, false},
        {1172, {0x01, 0x95}, {"保存系统参数成功"}, false},
        {1171, {0x01, 0x96}, {"恢复选中参数成功"}, true},
        {1132, {0x01, 0x7C, 0x01, 0x00}, {}, false},
        {1132, {0x01, 0x7C, 0x00, 0x00}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        std::vector<Bytes> expected{WithCrc(c.frames)};
        // Of these commands just 1171 brings new parameter values into the module, so the form has
        // to be read again, block first and version second.
        if (c.readsParameters)
            expected.insert(expected.end(), {kParameterRead, kDeviceVersionRead});
        EXPECT_EQ(WithoutPolls(Click(c.control)), expected);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
    EXPECT_FALSE(module.maintenance().runEnabled);
    // Detection ends switched off because 1130, which sends 0x00, comes after 1128, which sends
    // 0x01.
    EXPECT_FALSE(module.maintenance().ledBoardDetection);
}

TEST_F(MaintenanceTest, RestoreDefaultsAsksUnlessTheWorkflowRestores) {
    StartAndSettle();

    // The answer has to be waiting before the click, since the box opens while the click is being
    // handled. With No, nothing may be sent at all.
    host.answers().PushBox(kit::kIdNo);
    EXPECT_EQ(WithoutPolls(Click(id::kRestoreDefaults)), std::vector<Bytes>{});
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, "是否确认要恢复默认参数？");
    EXPECT_EQ(host.Boxes()[0].caption, "提示");
    // The type also holds bits for things such as the icon; the mask keeps the button set alone.
    EXPECT_EQ(host.Boxes()[0].type & kit::box::kButtonMask, kit::box::kYesNo);

    host.answers().PushBox(kit::kIdYes);
    // The longer wait leaves room for the restore and the two reads that follow its answer.
    EXPECT_EQ(WithoutPolls(Click(id::kRestoreDefaults, 1500)),
              (std::vector<Bytes>{kRestoreDefaults, kParameterRead, kDeviceVersionRead}));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"是否确认要恢复默认参数？", "恢复默认参数成功"}));

    // In the workflow nothing is asked; the answer brings the final downloads (their frames
    // and boxes follow) instead of "恢复默认参数成功".
    settings.workflowState = 5;
    const std::vector<Bytes> sent = WithoutPolls(Click(id::kRestoreDefaults, 1500));
    // The next check copies the first three frames, which is valid only if there are that many.
    // Later frames belong to the downloads and are not compared.
    ASSERT_GE(sent.size(), 3U);
    EXPECT_EQ(std::vector<Bytes>(sent.begin(), sent.begin() + 3),
              (std::vector<Bytes>{kRestoreDefaults, kParameterRead, kDeviceVersionRead}));
    const std::vector<std::string> boxes = BoxTexts();
    // The downloads show boxes of their own, so the two texts are looked for one by one instead of
    // expecting an empty log.
    for (const char* notShown : {"是否确认要恢复默认参数？", "恢复默认参数成功"}) {
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), notShown), boxes.end()) << notShown;
    }
    EXPECT_EQ(settings.workflowState, 0);
}

TEST_F(MaintenanceTest, ARestoreOfDefaultsThatTakes14SecondsIsStillAnswered) {
    StartAndSettle();
    const std::uint16_t factoryDebounce = module.parameters().diDebounce();
    // The debounce value is moved one away from its default, so finding the default again at the
    // end proves that the module really carried out the restore.
    module.parameters().SetDiDebounce(factoryDebounce + 1);
    module.maintenance().restoreDefaultsMs = 14'000;
    host.answers().PushBox(kit::kIdYes);
    // The module works for 14,000 ms; the extra 100 ms cover the request and its answer. An error
    // count of 0 then shows that the long silence was not taken for a failed exchange.
    Click(id::kRestoreDefaults, 14'100);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"是否确认要恢复默认参数？", "恢复默认参数成功"}));
    EXPECT_EQ(window->Text(id::kErrorCount), "0");
    EXPECT_EQ(module.parameters().diDebounce(), factoryDebounce);
}

TEST_F(MaintenanceTest, ForceRunGoesToAddressZeroWithOrWithoutAModule) {
    Start();
    // Just 20 ms pass and the frames are compared unfiltered, so the force-run frame must be the
    // only one sent in that time.
    EXPECT_EQ(Click(id::kForceRun, 20), std::vector<Bytes>{WithCrc({0x00, 0x88, 0x01})});
    EXPECT_TRUE(module.parameters().forceRun());
    EXPECT_TRUE(host.Boxes().empty());

    host.Advance(1500);
    ASSERT_TRUE(window->linkState().currentModule.has_value());
    // The second click sends 0x00 where the first sent 0x01, so the button toggles. Now that a
    // module is selected, the two reads follow as well.
    EXPECT_EQ(
        WithoutPolls(Click(id::kForceRun)),
        (std::vector<Bytes>{WithCrc({0x00, 0x88, 0x00}), kParameterRead, kDeviceVersionRead}));
    EXPECT_FALSE(module.parameters().forceRun());
}

TEST_F(MaintenanceTest, CommandsThatNeedAModuleRefuseWithoutOne) {
    Start();
    window->Enable(id::kInitialise, true);
    window->Show(id::kBackupParameters, true);
    window->Show(id::kRestoreParameters, true);
    const int controls[] = {id::kClockRead,       id::kClockWrite,       id::kInitialise,
                            id::kRestoreDefaults, id::kBackupParameters, id::kRestoreParameters,
                            id::kClearProgram,    id::kLedBoardDetectOn, id::kLedBoardDetectOff,
                            id::kRunLedTest};
    // No virtual time passes between Start and these clicks, so the search cannot have found a
    // module yet.
    for (int control : controls) {
        SCOPED_TRACE(control);
        EXPECT_TRUE(window->UserClick(control));
        ASSERT_FALSE(host.Boxes().empty());
        EXPECT_EQ(host.Boxes().back().text, "没有设备！");
        // The command must be refused before it is queued; otherwise it would go out once a module
        // is found.
        EXPECT_TRUE(window->linkState().queue.Empty());
    }
    // The log is not cleared in the loop, so the total shows that each control opened exactly one
    // box.
    EXPECT_EQ(host.Boxes().size(), std::size(controls));
}

}  // namespace
