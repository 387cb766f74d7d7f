// The tool finds the module that raz6100-sim serves, through the real driver and the port map.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "ToolWindowFixture.h"
#include "app/MainWindowIds.h"
#include "tests/support/QtEventLoop.h"

namespace e2etest {
namespace {

using namespace std::chrono_literals;
namespace id = app::id;

class EndToEndSimProgramTest : public ToolWindowFixture {
  protected:
    // Ends after the tool has closed the line.
    std::unique_ptr<SimProcess> sim;
};

TEST_F(EndToEndSimProgramTest, ToolFindsTheProgramsModuleAndShowsItsVersions) {
    // Answers paced at the baud rate the tool sets, as a real line delivers them.
    sim = std::make_unique<SimProcess>(std::vector<std::string>{
        "--com", "9", "--boot-version", "3.4", "--hardware-version", "E2E-HW-7", "--pace"});
    ASSERT_TRUE(sim->Started());
    const std::optional<std::string> entry = sim->FirstLine(5s);
    ASSERT_TRUE(entry.has_value());
    ASSERT_EQ(entry->rfind("COM9=/dev/", 0), 0U) << *entry;

    ASSERT_NO_FATAL_FAILURE(StartTool(*entry));
    EXPECT_EQ(window->SelectedText(id::kPortList), "COM9");
    // The boot-loader version is read after the selection, the hardware version once a second
    // until it is known: both answers made it back through the driver.
    ASSERT_TRUE(testsupport::SpinUntil(
        [&] {
            return ModuleSelected() && !Text(id::kBootVersion).empty() &&
                   !Text(id::kHardwareVersion).empty();
        },
        10s));
    EXPECT_EQ(window->control(id::kModuleNames).items, std::vector<std::string>{"RAZ6100"});
    EXPECT_EQ(window->linkState().currentModule->address, 1);
    EXPECT_EQ(Text(id::kBootVersion), "Boot version:  3.4");
    EXPECT_EQ(Text(id::kHardwareVersion), "E2E-HW-7");
    EXPECT_EQ(Text(id::kErrorCount), "0");
    EXPECT_TRUE(host.answers().Boxes().empty());
}

}  // namespace
}  // namespace e2etest
