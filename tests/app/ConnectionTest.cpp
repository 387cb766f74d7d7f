// The connection life cycle against the simulated module: searching, running, dropped after
// three time-outs, searching again; and the boot loader.

#include <algorithm>
#include <cstddef>
#include <functional>

#include "tests/support/MainWindowFixture.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
namespace id = app::id;

// Request frames written down from the protocol tables for a module at address 1.
const Bytes kIdentifyAt0 = {0x00, 0x11, 0xC1, 0xBC};
const Bytes kParameterRead = {0x01, 0x7F, 0x41, 0xC0};
const Bytes kDeviceVersionRead = {0x01, 0x03, 0x04, 0x8C, 0x00, 0x01, 0x44, 0xD1};
const Bytes kClockRead = {0x01, 0x7B, 0x40, 0x03};
const Bytes kBootVersionRead = {0x00, 0x87, 0x41, 0xD2};
const Bytes kIoPoll = {0x01, 0x03, 0x27, 0x14, 0x00, 0x0C, 0x0F, 0x7F};
const Bytes kHardwareVersionRead = {0x55, 0x55, 0x15, 0x7E, 0x8F, 0xAA, 0xAA};

std::ptrdiff_t Count(const std::vector<Bytes>& frames, const Bytes& frame) {
    return std::count(frames.begin(), frames.end(), frame);
}

TEST_F(MainWindowFixture, FindsTheModuleSelectsItAndQueuesTheInitialReads) {
    Start();
    host.Advance(716);  // the identify answer has just been handled
    EXPECT_EQ(Status(), "扫描返回成功！");
    host.Advance(84);
    const auto frames = Received();
    ASSERT_GE(frames.size(), 5U);
    EXPECT_EQ(std::vector<Bytes>(frames.begin(), frames.begin() + 5),
              (std::vector<Bytes>{kIdentifyAt0, kParameterRead, kDeviceVersionRead, kClockRead,
                                  kBootVersionRead}));
    EXPECT_EQ(window->control(id::kModuleNames).items, std::vector<std::string>{"RAZ6100"});
    EXPECT_EQ(window->Selection(id::kModuleNames), 0);
    EXPECT_EQ(window->linkState().currentModule->address, 1);
    EXPECT_EQ(window->linkState().moduleKind, 0);
    EXPECT_EQ(window->Text(id::kBootVersion), "Boot version:  2.1");
    EXPECT_EQ(window->Text(id::kCommCount), "4");  // counted from the selection on
    EXPECT_EQ(window->Text(id::kErrorCount), "0");
    EXPECT_EQ(window->Text(id::kSentFrame), "00 87 41 D2 ");
    EXPECT_TRUE(window->IsEnabled(id::kReadParameters));
    EXPECT_TRUE(window->IsEnabled(id::kSlaveConfig));
    // A RAZ6100 has no inputs I20 to I23.
    EXPECT_FALSE(window->IsVisible(1059));
    EXPECT_FALSE(window->IsVisible(1140));
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kIdentifyPoll));
}

TEST_F(MainWindowFixture, PollsTheIoImageEvery300MillisecondsAndReadsTheHardwareVersion) {
    StartAndFindModule();
    const std::size_t before = Received().size();
    host.Advance(3000);
    const auto frames = Received();
    const std::vector<Bytes> later(frames.begin() + static_cast<long>(before), frames.end());
    EXPECT_EQ(Count(later, kIoPoll), 10);
    EXPECT_EQ(Count(frames, kHardwareVersionRead), 1);
    EXPECT_EQ(window->Text(id::kHardwareVersion), "6100HW2120250618");
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kHardwareVersionPoll));
    EXPECT_EQ(window->Text(id::kErrorCount), "0");
}

TEST_F(MainWindowFixture, ThreeTimeOutsDropTheModuleAndTheSearchStartsAgain) {
    StartAndFindModule();
    host.Advance(1000);
    module.faults().silent = true;
    host.Advance(2200);
    EXPECT_EQ(window->Text(id::kErrorCount), "1");
    EXPECT_EQ(Status(), "无返回数据！");
    EXPECT_EQ(window->Text(id::kReceivedFrame), "");
    host.Advance(4100);
    EXPECT_TRUE(window->linkState().modules.empty());
    EXPECT_FALSE(window->linkState().currentModule.has_value());
    EXPECT_EQ(window->ItemCount(id::kModuleNames), 0);
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    EXPECT_TRUE(host.IsTimerRunning(*window, app::timer::kIdentifyPoll));

    // Searching again: the identify poll goes out at address 0 and finds the module.
    module.faults().silent = false;
    const std::size_t before = module.ReceivedCount();
    host.Advance(3000);
    EXPECT_GT(module.ReceivedCount(), before);
    ASSERT_TRUE(window->linkState().currentModule.has_value());
    EXPECT_EQ(window->Text(id::kErrorCount), "0");
    EXPECT_EQ(window->ItemCount(id::kModuleNames), 1);
}

TEST_F(MainWindowFixture, AModuleInItsBootLoaderStopsAllSending) {
    module.SetBootLoader(true);
    module.SetBootLoaderVersion(0x13);
    Start();
    host.Advance(800);
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, "无用户程序，请升级用户程序");
    EXPECT_EQ(window->Text(id::kBootVersion), "Boot version:  1.3");
    const std::size_t sent = module.ReceivedCount();
    host.Advance(5000);
    EXPECT_EQ(module.ReceivedCount(), sent);
    // The identify poll keeps adding its one frame, which never goes out.
    EXPECT_EQ(window->linkState().queue.Size(), 2);  // the poll and the hardware-version read
    EXPECT_TRUE(window->linkState().modules.empty());
}

TEST_F(MainWindowFixture, BootLoaderDuringTheWorkflowReportsInTheStatusLine) {
    module.SetBootLoader(true);
    settings.workflowState = 3;
    Start();
    host.Advance(800);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(Status(), "无用户程序，请升级用户程序");
}

TEST_F(MainWindowFixture, ScanningAddressesWhenTheSetEndIsNotTicked) {
    module = sim::Module(sim::Model::MXLW6100, 3);
    Start();
    window->engine().StopLink();
    window->SetCheck(id::kSetEnd, 0);
    window->engine().OpenLink();
    host.Advance(6000);
    // Address 1 and 2 stay silent and time out; the module answers at its own address 3.
    const auto frames = Received();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], (Bytes{0x01, 0x11, 0xC0, 0x2C}));
    EXPECT_EQ(Count(frames, Bytes{0x02, 0x11, 0xC0, 0xDC}), 1);
    EXPECT_EQ(Count(frames, Bytes{0x03, 0x11, 0xC1, 0x4C}), 1);
    ASSERT_TRUE(window->linkState().currentModule.has_value());
    EXPECT_EQ(window->linkState().currentModule->address, 3);
    EXPECT_EQ(window->linkState().moduleKind, 1);
    EXPECT_FALSE(window->IsVisible(1111));
    EXPECT_FALSE(window->IsVisible(1124));
    EXPECT_TRUE(window->IsVisible(1059));
    // Without the Set end ticked the initial reads are not queued.
    EXPECT_FALSE(window->IsEnabled(id::kReadParameters));
}

TEST_F(MainWindowFixture, ChangingThePortStopsTheLinkAndReopensItAfter100Milliseconds) {
    ports = {9, 4};
    StartAndFindModule();
    window->UserSelect(id::kPortList, 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    EXPECT_TRUE(window->IsEnabled(id::kSetEnd));
    EXPECT_FALSE(window->IsEnabled(id::kReadParameters));
    host.Advance(100);
    ASSERT_EQ(host.Boxes().size(), 1U);  // COM4 does not exist
    EXPECT_EQ(host.Boxes()[0].text, "打开串口失败！");
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kReopen));
    window->UserSelect(id::kPortList, 0);
    host.Advance(100);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(host.Boxes().size(), 1U);
}

// After an unplug the tool used to show "打开串口失败！" on every third time-out and never found
// the module again on its own.
TEST_F(MainWindowFixture, APortThatWentAwayIsReopenedQuietlyOnceItIsBack) {
    StartAndFindModule();
    host.Advance(1000);
    port.Unplug();
    host.Advance(10);
    EXPECT_FALSE(window->linkState().currentModule.has_value());
    EXPECT_EQ(window->ItemCount(id::kModuleNames), 0);
    EXPECT_TRUE(window->linkState().queue.Empty());
    for (int timer : {app::timer::kIdentifyPoll, app::timer::kSend, app::timer::kIoPoll,
                      app::timer::kReplyTimeout}) {
        EXPECT_FALSE(host.IsTimerRunning(*window, timer)) << "timer " << timer;
    }
    EXPECT_TRUE(host.IsTimerRunning(*window, app::timer::kPortRetry));
    host.Advance(10000);  // ten quiet tries
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_FALSE(port.IsOpen());

    port.Replug();
    host.Advance(1000 + 800);
    ASSERT_TRUE(window->linkState().currentModule.has_value());
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kPortRetry));
    EXPECT_TRUE(host.IsTimerRunning(*window, app::timer::kIoPoll));
    EXPECT_EQ(window->Text(id::kErrorCount), "0");
    EXPECT_TRUE(host.Boxes().empty());
}

// With nothing to send the send timer rests. A queued request wakes it and goes out on the next
// tick; a change of a control wakes it too, and while a number field holds text its ticks go on
// doing nothing (as every timer of the window does then), until the field is mended.
TEST_F(MainWindowFixture, TheSendTimerRestsUntilARequestOrAChangeOfAControlWakesIt) {
    StartAndFindModule();
    host.Advance(2000);
    const auto sendTimer = [&] { return host.IsTimerRunning(*window, app::timer::kSend); };
    const auto runUntil = [&](const std::function<bool()>& done) {
        for (int t = 0; t < 400 && !done(); ++t) host.Advance(1);
        return done();
    };
    const auto resting = [&] { return !sendTimer() && !window->linkState().awaitingReply; };
    ASSERT_TRUE(runUntil(resting));

    const std::ptrdiff_t polls = Count(Received(), kIoPoll);
    ASSERT_TRUE(runUntil(sendTimer));  // the next poll is queued
    host.Advance(10);
    EXPECT_EQ(Count(Received(), kIoPoll), polls + 1);

    ASSERT_TRUE(runUntil(resting));
    ASSERT_TRUE(window->UserEdit(id::kHighSpeedDi20, "12abc"));
    EXPECT_TRUE(sendTimer());
    const std::size_t sent = Received().size();
    host.Advance(1000);
    EXPECT_EQ(Received().size(), sent);
    EXPECT_TRUE(sendTimer());
    EXPECT_TRUE(host.Boxes().empty());

    ASSERT_TRUE(window->UserEdit(id::kHighSpeedDi20, "12"));
    host.Advance(300 + 10);
    EXPECT_GE(Count(Received(), kIoPoll), polls + 2);
}

TEST_F(MainWindowFixture, ChoosingTheSamePortAgainReopensItAtOnce) {
    StartAndFindModule();
    port.Unplug();
    host.Advance(3500);
    port.Replug();
    ASSERT_TRUE(window->UserSelect(id::kPortList, 0));
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kPortRetry));
    // 100 ms to reopen and 700 ms to the first identify poll: before the next quiet try would
    // have opened the port.
    host.Advance(100 + 720);
    EXPECT_TRUE(window->linkState().currentModule.has_value());
    EXPECT_TRUE(host.Boxes().empty());
}

// An adapter plugged in after start appears when the list is opened; the port in use keeps
// its selection even when its device disappears, and no port is opened or closed by it.
TEST_F(MainWindowFixture, OpeningThePortListReadsThePortsAgainAndKeepsTheSelection) {
    ports = {9, 4};
    StartAndFindModule();
    ASSERT_EQ(window->SelectedText(id::kPortList), "COM9");

    const auto items = [this](int list) {
        std::vector<std::string> names;
        for (int i = 0; i < window->ItemCount(list); ++i) names.push_back(window->Item(list, i));
        return names;
    };
    ports = {33, 9, 4};
    ASSERT_TRUE(window->UserDropDown(id::kPortList));
    EXPECT_EQ(items(id::kPortList), (std::vector<std::string>{"COM33", "COM9", "COM4"}));
    EXPECT_EQ(window->SelectedText(id::kPortList), "COM9");
    EXPECT_EQ(items(id::kPortListCopy), items(id::kPortList));
    EXPECT_EQ(window->SelectedText(id::kPortListCopy), "COM9");

    ports = {33};
    window->UserDropDown(id::kPortList);
    EXPECT_EQ(items(id::kPortList), (std::vector<std::string>{"COM33", "COM9"}));
    EXPECT_EQ(window->SelectedText(id::kPortList), "COM9");
    EXPECT_TRUE(port.IsOpen());
    host.Advance(1000);
    EXPECT_TRUE(window->linkState().currentModule.has_value());
    EXPECT_TRUE(host.Boxes().empty());
}

}  // namespace
