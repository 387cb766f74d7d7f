// What follows a download in each state of the production workflow: the message at its end,
// the step the one-shot timer 10 runs a second later, and the I/O poll resting in between.

#include "UpgradeFixture.h"

namespace {

using upgradetest::ImageBytes;
using upgradetest::UpgradeFixture;

class WorkflowTest : public UpgradeFixture {
  protected:
    std::vector<std::string> steps;

    void RecordSteps() {
        app::EngineHooks& hooks = window->engine().hooks();
        hooks.startFileDownload = [this](const std::string& path) {
            steps.push_back("file " + path);
        };
        hooks.downloadOrderedImage = [this] { steps.push_back("ordered image"); };
        hooks.restoreDefaults = [this] {
            steps.push_back("restore in state " + std::to_string(settings.workflowState));
        };
    }

    // Polls the module has received since the last frame of a download: I/O (0x03 of 12
    // registers at 0x2714) and hardware version (55 55 15 …).
    std::size_t PollsSinceDownload() const {
        const auto received = Received();
        const auto lastDownloadFrame =
            std::find_if(received.rbegin(), received.rend(), [](const apptest::Bytes& f) {
                return f.size() >= 2 && f[0] == 0x00 && f[1] >= 0x84 && f[1] <= 0x86;
            });
        return static_cast<std::size_t>(
            std::count_if(received.rbegin(), lastDownloadFrame, [](const apptest::Bytes& f) {
                const bool ioPoll = f.size() == 8 && f[1] == 0x03 && f[2] == 0x27 && f[3] == 0x14;
                const bool hardwareRead = f.size() == 7 && f[0] == 0x55 && f[2] == 0x15;
                return ioPoll || hardwareRead;
            }));
    }
};

TEST_F(WorkflowTest, EachStateGoesOnAsTheWorkflowSays) {
    order.bootVersion = "2.0";
    StartAndSettle();
    RecordSteps();
    const std::string image = WriteImage("program.BIN", ImageBytes(10));
    const struct {
        int state;
        std::vector<std::string> boxesAtEnd;
        std::vector<std::string> boxesOfStep;
        std::vector<std::string> steps;
        // Between a chain's downloads the module runs its boot loader or starts the program
        // it was given and answers no poll: one would only hold the next step back for its
        // reply time-out.
        bool pollRests;
    } cases[] = {
        {0, {"升级完毕"}, {}, {}, false},
        {255, {"升级完毕"}, {}, {}, false},
        {4, {}, {}, {"file ./2.0.bin"}, true},
        {3, {"请为设备重新上电，重新上完电后再点我！"}, {}, {"ordered image"}, true},
        {2, {}, {"等待下位机初始化结束"}, {"restore in state 5"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        settings.workflowState = c.state;
        steps.clear();
        PressUpgrade(image);
        host.answers().ClearLog();  // the question
        RunDownload();
        ASSERT_FALSE(window->linkState().upgradeActive);
        EXPECT_EQ(BoxTexts(), c.boxesAtEnd);

        host.answers().ClearLog();
        host.Advance(999);
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(PollsSinceDownload() == 0, c.pollRests);
        host.Advance(1);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(BoxTexts(), c.boxesOfStep);
        host.Advance(3000);
        EXPECT_EQ(steps, c.steps);            // once only
        EXPECT_GT(PollsSinceDownload(), 0U);  // the poll is back with the step
    }
}

}  // namespace
