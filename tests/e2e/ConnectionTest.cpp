// The connection life cycle with the Qt host and the real driver in real time, against a
// module served in-process on a pseudo-terminal: found and read, polled, dropped after three
// time-outs and found again. Request frames are written down from the protocol tables for a
// module at address 1.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>

#include "ServedModule.h"
#include "ToolWindowFixture.h"
#include "app/MainWindowIds.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/TempPath.h"

namespace e2etest {
namespace {

using namespace std::chrono_literals;
namespace id = app::id;

const Bytes kIdentifyAt0 = {0x00, 0x11, 0xC1, 0xBC};
const Bytes kParameterRead = {0x01, 0x7F, 0x41, 0xC0};
const Bytes kDeviceVersionRead = {0x01, 0x03, 0x04, 0x8C, 0x00, 0x01, 0x44, 0xD1};
const Bytes kClockRead = {0x01, 0x7B, 0x40, 0x03};
const Bytes kBootVersionRead = {0x00, 0x87, 0x41, 0xD2};
const Bytes kIoPoll = {0x01, 0x03, 0x27, 0x14, 0x00, 0x0C, 0x0F, 0x7F};
const Bytes kHardwareVersionRead = {0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA};

// A found module is selected well within this; a drop takes three 2-second time-outs.
constexpr auto kFindLimit = 5s;
constexpr auto kDropLimit = 10s;

long Count(const std::vector<Bytes>& frames, const Bytes& frame) {
    return std::count(frames.begin(), frames.end(), frame);
}

class EndToEndConnectionTest : public ToolWindowFixture {
  protected:
    void StartAndFindModule() {
        ASSERT_NO_FATAL_FAILURE(StartTool(module.PortEntry()));
        ASSERT_TRUE(testsupport::SpinUntil([&] { return ModuleSelected(); }, kFindLimit));
    }

    ServedModule module;
};

TEST_F(EndToEndConnectionTest, FindsTheModuleThenReadsParametersVersionsAndClock) {
    ASSERT_NO_FATAL_FAILURE(StartAndFindModule());
    // The boot-loader version read is the last of the reads queued on selection.
    ASSERT_TRUE(
        testsupport::SpinUntil([&] { return !Text(id::kBootVersion).empty(); }, kFindLimit));
    EXPECT_EQ(Text(id::kBootVersion), "Boot version:  2.1");

    // The once-a-second hardware-version read may come in between, depending on timing.
    std::vector<Bytes> frames;
    std::ranges::copy_if(module.ReceivedFrames(), std::back_inserter(frames),
                         [](const Bytes& frame) { return frame != kHardwareVersionRead; });
    ASSERT_GE(frames.size(), 5U);
    EXPECT_EQ(std::vector<Bytes>(frames.begin(), frames.begin() + 5),
              (std::vector<Bytes>{kIdentifyAt0, kParameterRead, kDeviceVersionRead, kClockRead,
                                  kBootVersionRead}));
    EXPECT_EQ(window->control(id::kModuleNames).items, std::vector<std::string>{"RAZ6100"});
    EXPECT_EQ(Text(id::kErrorCount), "0");
    EXPECT_TRUE(host.answers().Boxes().empty());
}

TEST_F(EndToEndConnectionTest, PollsTheIoImageAboutEvery300MillisecondsAndShowsTheHardwareVersion) {
    ASSERT_NO_FATAL_FAILURE(StartAndFindModule());
    const long before = Count(module.ReceivedFrames(), kIoPoll);
    testsupport::SpinFor(1500ms);
    // Five polls in 1.5 s; the bounds leave room for a loaded machine.
    const long polls = Count(module.ReceivedFrames(), kIoPoll) - before;
    EXPECT_GE(polls, 3);
    EXPECT_LE(polls, 7);
    EXPECT_EQ(Text(id::kErrorCount), "0");
    EXPECT_EQ(Text(id::kHardwareVersion), "6100HW2120250618");
}

TEST_F(EndToEndConnectionTest, ThreeTimeOutsDropTheModuleAndTheSearchFindsItAgain) {
    ASSERT_NO_FATAL_FAILURE(StartAndFindModule());
    module.SetSilent(true);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return window->ItemCount(id::kModuleNames) == 0; },
                                       kDropLimit));
    EXPECT_EQ(Text(id::kErrorCount), "3");
    EXPECT_EQ(Text(id::kStatusLine), "无返回数据！");
    EXPECT_EQ(Text(id::kReceivedFrame), "");
    EXPECT_FALSE(window->linkState().currentModule.has_value());

    // Searching again: an identify poll at address 0 reaches the module, which answers now.
    const std::size_t atDrop = module.ReceivedFrames().size();
    module.SetSilent(false);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return ModuleSelected(); }, kDropLimit));
    const std::vector<Bytes> frames = module.ReceivedFrames();
    EXPECT_NE(std::find(frames.begin() + static_cast<long>(atDrop), frames.end(), kIdentifyAt0),
              frames.end());
    EXPECT_EQ(Text(id::kErrorCount), "0");
    EXPECT_TRUE(host.answers().Boxes().empty());
}

// A line reached through a name of its own, as a USB adapter is: the line hangs up and the
// name goes away, then a new line appears under the same name.
class ReturningLineTest : public ToolWindowFixture {
  protected:
    void Plug() {
        module = std::make_unique<ServedModule>();
        const std::string entry = module->PortEntry();
        std::filesystem::remove(name);
        std::filesystem::create_symlink(entry.substr(entry.find('=') + 1), name);
    }
    void Unplug() {
        std::filesystem::remove(name);
        module.reset();
    }
    void TearDown() override {
        ToolWindowFixture::TearDown();
        std::filesystem::remove(name);
    }

    std::filesystem::path name = testsupport::TempPath("ttyUSB");
    std::unique_ptr<ServedModule> module;
};

// The tool used to show "打开串口失败！" every few seconds after an unplug and never found the
// module again until another port was chosen and this one chosen back.
TEST_F(ReturningLineTest, AfterAnUnplugTheToolWaitsQuietlyAndFindsTheModuleWhenItIsBack) {
    Plug();
    ASSERT_NO_FATAL_FAILURE(StartTool("COM9=" + name.string()));
    ASSERT_TRUE(testsupport::SpinUntil([&] { return ModuleSelected(); }, kFindLimit));

    Unplug();
    ASSERT_TRUE(testsupport::SpinUntil(
        [&] { return !window->linkState().currentModule.has_value(); }, kFindLimit));
    testsupport::SpinFor(3500ms);  // about three quiet tries
    ASSERT_EQ(host.answers().Boxes().size(), 1U);
    EXPECT_EQ(host.answers().Boxes()[0].caption, "Application Error");

    Plug();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return ModuleSelected(); }, kFindLimit));
    EXPECT_EQ(host.answers().Boxes().size(), 1U);
    testsupport::SpinFor(700ms);
    const std::vector<Bytes> frames = module->ReceivedFrames();
    EXPECT_GE(Count(frames, kParameterRead), 1);
    EXPECT_EQ(Text(id::kErrorCount), "0");
}

}  // namespace
}  // namespace e2etest
