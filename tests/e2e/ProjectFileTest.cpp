// Saving and importing a project file with the Qt host and the real driver, against a module
// served on a pseudo-terminal: the read-back runs in real time, the save and open dialogs are
// answered as a person would, and a fresh window imports the file unchanged.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ServedModule.h"
#include "ToolWindowFixture.h"
#include "app/MainWindowIds.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/TempPath.h"

namespace e2etest {
namespace {

using namespace std::chrono_literals;
namespace id = app::id;

constexpr int kShownControls[] = {1011, 1014, 1015, 1016, 1153, 1155, 1157, 1151, 1154, 1168,
                                  1161, 1160, 1156, 1158, 1152, 1057, 1058, 1066, 1067};
constexpr int kShownLists[] = {1013, 1077, 1078, 1087, 1079, 1084, 1080,
                               1081, 1082, 1088, 1083, 1085, 1115, 1117};

class EndToEndProjectFileTest : public ToolWindowFixture {
  protected:
    void SetUp() override { settings.userEdition = false; }
    void TearDown() override {
        ToolWindowFixture::TearDown();
        std::filesystem::remove(file);
    }

    bool BoxShown(const std::string& text) {
        for (const kit::BoxRecord& box : host.answers().Boxes()) {
            if (box.text == text) return true;
        }
        return false;
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (int control : kShownControls) shown.push_back(window->Text(control));
        for (int list : kShownLists) shown.push_back(window->SelectedText(list));
        return shown;
    }

    ServedModule module;
    std::filesystem::path file = testsupport::TempPath("e2e project.txt");
};

TEST_F(EndToEndProjectFileTest, ASavedProjectFileImportsIntoAFreshWindow) {
    ASSERT_NO_FATAL_FAILURE(StartTool(module.PortEntry()));
    ASSERT_TRUE(testsupport::SpinUntil([&] { return ModuleSelected(); }, 5s));
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !Text(id::kInternalVersion).empty(); }, 5s));

    host.answers().PushFile(file.string());  // the device-number question takes its default, Yes
    ASSERT_TRUE(window->UserClick(id::kSaveParameters));
    ASSERT_TRUE(testsupport::SpinUntil(
        [&] { return BoxShown("保存参数成功！") && window->linkState().pendingOperation == 0; },
        10s));
    const std::vector<std::string> saved = Shown();

    window.reset();
    testsupport::DeleteClosedWindows();
    host.answers().ClearLog();
    ASSERT_NO_FATAL_FAILURE(StartTool(module.PortEntry()));
    host.answers().ClearLog();  // the missing settings file
    host.answers().PushFile(file.string());
    ASSERT_TRUE(window->UserClick(id::kImportParameters));
    EXPECT_TRUE(host.answers().Boxes().empty());
    EXPECT_EQ(Shown(), saved);
    EXPECT_EQ(window->Text(1011), "1");
}

}  // namespace
}  // namespace e2etest
