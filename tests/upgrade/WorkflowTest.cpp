// What follows a download in each state of the production workflow: the message at its end
// and the step the one-shot timer 10 runs a second later.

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
    } cases[] = {
        {0, {"升级完毕"}, {}, {}},
        {255, {"升级完毕"}, {}, {}},
        {4, {}, {}, {"file ./2.0.bin"}},
        {3, {"请为设备重新上电，重新上完电后再点我！"}, {}, {"ordered image"}},
        {2, {}, {"等待下位机初始化结束"}, {"restore in state 5"}},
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
        host.Advance(1);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(BoxTexts(), c.boxesOfStep);
        host.Advance(3000);
        EXPECT_EQ(steps, c.steps);  // once only
    }
}

}  // namespace
