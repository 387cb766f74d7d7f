// The RAM-test dialog opened from the main window's button 1127, against the simulated
// module's RAM test.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/sim/ReferenceCrc.h"
#include "tests/support/MainWindowFixture.h"
#include "widgets/DynamicLed.h"

namespace {

using apptest::Bytes;
using apptest::MainWindowFixture;
using simtest::WithCrc;

constexpr int kRamTestButton = 1127;
constexpr int kTimeout = 1142;
constexpr int kProgress = 1149;
constexpr int kStatus = 1150;
constexpr int kStart = 1;
constexpr int kIoPollTimer = 5;
constexpr int kRamTestTag = 10022;
// The LEDs of areas 0 to 7.
constexpr std::array<int, 8> kAreaLeds{1151, 1018, 1019, 1020, 1021, 1022, 1023, 1024};

// Equality is defaulted so that whole vectors of looks can be compared with one EXPECT_EQ.
struct LedLook {
    int colour;
    int state;
    friend bool operator==(const LedLook&, const LedLook&) = default;
};

// A control that is absent or not a CDynamicLED gives {0, -1}. No expected look in these tests has
// state -1, so the comparison fails there instead of a null pointer being followed.
std::vector<LedLook> AreaLeds(const kit::Dialog& d) {
    std::vector<LedLook> looks;
    for (int id : kAreaLeds) {
        const auto* led = d.CustomAs<widgets::CDynamicLED>(id);
        looks.push_back(led == nullptr ? LedLook{0, -1} : LedLook{led->ColourCode(), led->State()});
    }
    return looks;
}

// The LEDs lit green, red where `failed` has the area's bit.
std::vector<LedLook> Results(std::uint8_t failed) {
    std::vector<LedLook> looks;
    for (int area = 0; area < 8; ++area) {
        // The shift binds tighter than the &, so this tests bit `area` alone. With 0x81 areas 0
        // and 7 come out red and 1 to 6 green.
        looks.push_back({(failed >> area & 1) != 0 ? widgets::led::kRed : widgets::led::kGreen, 1});
    }
    return looks;
}

const std::vector<LedLook> kUnlitRed(8, LedLook{widgets::led::kRed, 0});

class RamTestTest : public MainWindowFixture {
  protected:
    // The second after finding the module lets the window's first requests finish, so that they
    // are not still pending when the dialog starts its test. Clearing the log keeps earlier boxes
    // out of the tests' box checks.
    void Ready() {
        StartAndFindModule();
        host.Advance(1000);
        host.answers().ClearLog();
    }

    // Presses 1127 with `script` run in the dialog.
    void Open(const std::function<void(kit::Dialog&)>& script) {
        // The script has to be queued before the click, because the dialog opens and closes within
        // UserClick. When Open returns, the dialog has ended, so what follows it in a test sees
        // the main window again.
        host.PushModal([&](kit::Dialog& d) { script(d); });
        EXPECT_TRUE(window->UserClick(kRamTestButton));
    }

    std::vector<Bytes> RamTestFramesSince(std::size_t receivedCount) const {
        const auto all = Received();
        std::vector<Bytes> frames;
        // Counts back from the end of the log by the number of frames that arrived since
        // `receivedCount`, which the caller took from ReceivedCount() earlier. The cast makes the
        // unsigned difference a signed iterator offset. The size check in the filter keeps a
        // one-byte frame from being indexed at 1.
        std::copy_if(all.end() - static_cast<long>(module.ReceivedCount() - receivedCount),
                     all.end(), std::back_inserter(frames),
                     [](const Bytes& f) { return f.size() > 1 && f[1] == 0x80; });
        return frames;
    }

    int Pending() const { return window->linkState().pendingOperation; }
};

TEST_F(RamTestTest, ShowsEachAreasResultWhileTheIoPollWaits) {
    Ready();
    // Half a second puts the answer between the two 300 ms steps below: still pending at 300,
    // finished by 600.
    module.ramTest().durationMs = 500;
    const std::size_t before = module.ReceivedCount();
    Open([&](kit::Dialog& d) {
        EXPECT_EQ(d.Title(), "对话框");
        EXPECT_FALSE(host.IsTimerRunning(*window, kIoPollTimer));
        EXPECT_EQ(d.Text(kTimeout), "4000");
        EXPECT_EQ(d.Text(kStatus), "尚未开始测试");
        EXPECT_FALSE(d.IsVisible(kProgress));
        EXPECT_EQ(AreaLeds(d), kUnlitRed);
        EXPECT_TRUE(d.UserEdit(kTimeout, "2500"));
        // The second and third runs in the same opening: only the answer decides each LED.
        for (std::uint8_t failed : {std::uint8_t{0x00}, std::uint8_t{0x81}, std::uint8_t{0x08}}) {
            SCOPED_TRACE(static_cast<int>(failed));
            // 0x00 fails no area, 0x81 areas 0 and 7, and 0x08 area 3 only. Areas 0 and 7 must
            // therefore turn back to green in the third run.
            module.ramTest().failedAreas = failed;
            EXPECT_TRUE(d.UserClick(kStart));
            EXPECT_TRUE(d.IsVisible(kProgress));
            host.Advance(300);
            EXPECT_EQ(Pending(), kRamTestTag);
            host.Advance(300);
            EXPECT_EQ(d.Text(kStatus), "测试结束");
            EXPECT_FALSE(d.IsVisible(kProgress));
            EXPECT_EQ(AreaLeds(d), Results(failed));
            EXPECT_EQ(Pending(), 0);
        }
    });
    EXPECT_TRUE(host.IsTimerRunning(*window, kIoPollTimer));
    // Three runs give three identical frames: the edited time-out of 2500 stays in the dialog and
    // is not sent to the module.
    EXPECT_EQ(RamTestFramesSince(before), std::vector<Bytes>(3, WithCrc({0x01, 0x80})));

    // Opened again: unlit red LEDs; the time-out and the status text are kept.
    Open([&](kit::Dialog& d) {
        EXPECT_EQ(AreaLeds(d), kUnlitRed);
        EXPECT_EQ(d.Text(kStatus), "测试结束");
        EXPECT_EQ(d.Text(kTimeout), "2500");
    });
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(RamTestTest, TheDialogGivesUpOnItsTimeOutButShowsALateAnswer) {
    Ready();
    // Areas 0 and 7 fail, and the answer takes 3000 ms, far beyond the 100 ms the dialog is told
    // to wait.
    module.ramTest() = {0x81, 3000};
    Open([&](kit::Dialog& d) {
        EXPECT_TRUE(d.UserEdit(kTimeout, "100"));
        EXPECT_TRUE(d.UserClick(kStart));
        EXPECT_EQ(d.control(kProgress).rangeHigh, 100);
        host.Advance(100);  // ten ticks
        EXPECT_TRUE(d.IsVisible(kProgress));
        // The bar gains 10 per 10 ms tick, so it is full at 100 ms, but the dialog gives up only
        // on the tick after that, at 110 ms.
        EXPECT_EQ(d.control(kProgress).position, 100);
        EXPECT_EQ(d.Text(kStatus), "尚未开始测试");
        host.Advance(10);  // the eleventh
        EXPECT_EQ(d.Text(kStatus), "超时未返回,测试失败!");
        EXPECT_FALSE(d.IsVisible(kProgress));
        EXPECT_EQ(AreaLeds(d), kUnlitRed);

        // The main window waits up to ten seconds for the test, longer than its usual two.
        host.Advance(3000);
        // At 3110 ms the answer has come and replaces the time-out text, so giving up in the
        // dialog does not cancel the request.
        EXPECT_EQ(d.Text(kStatus), "测试结束");
        EXPECT_EQ(AreaLeds(d), Results(0x81));
        EXPECT_EQ(window->Text(app::id::kErrorCount), "0");
    });
}

TEST_F(RamTestTest, ASilentModuleTimesOutAfterTenSecondsWithoutAMessage) {
    Ready();
    Open([&](kit::Dialog& d) {
        // Set only inside the dialog, since Ready needs an answering module to find.
        module.faults().silent = true;
        EXPECT_TRUE(d.UserClick(kStart));
        host.Advance(10000);
        // The dialog's own limit is still the default 4000 ms here, so its failure text has been
        // there since long before the main window gives up.
        EXPECT_EQ(d.Text(kStatus), "超时未返回,测试失败!");
        // At exactly ten seconds the request is still held; the next 10 ms drop it and raise the
        // error count.
        EXPECT_EQ(Pending(), kRamTestTag);
        EXPECT_EQ(window->Text(app::id::kErrorCount), "0");
        host.Advance(10);
        EXPECT_EQ(Pending(), 0);
        EXPECT_EQ(window->Text(app::id::kErrorCount), "1");
        EXPECT_EQ(Status(), "无返回数据！");
    });
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(RamTestTest, AnAnswerAfterTheDialogClosedIsNotShown) {
    Ready();
    // All eight areas fail, so a result that wrongly reached the dialog would show as lit LEDs.
    module.ramTest() = {0xFF, 1000};
    // The script returns right after the click, which closes the dialog a second before the answer
    // is due.
    Open([&](kit::Dialog& d) { EXPECT_TRUE(d.UserClick(kStart)); });
    host.Advance(2000);
    // The main window still takes the answer and frees the link, though no dialog is there to show
    // it.
    EXPECT_EQ(Pending(), 0);
    Open([&](kit::Dialog& d) {
        EXPECT_EQ(d.Text(kStatus), "尚未开始测试");
        EXPECT_EQ(AreaLeds(d), kUnlitRed);
    });
}

TEST_F(RamTestTest, ATimeOutThatIsNoNumberDoesNotStartTheTest) {
    Ready();
    const std::size_t before = module.ReceivedCount();
    Open([&](kit::Dialog& d) {
        // The leading 4 must not be taken as a number: the text is refused as a whole.
        EXPECT_TRUE(d.UserEdit(kTimeout, "4s"));
        EXPECT_TRUE(d.UserClick(kStart));
        EXPECT_FALSE(d.IsVisible(kProgress));
        // Gives a wrongly sent request time to be answered, so that the status check below means
        // something.
        host.Advance(1000);
        EXPECT_EQ(d.Text(kStatus), "尚未开始测试");
    });
    EXPECT_TRUE(RamTestFramesSince(before).empty());
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, "请输入一个正整数。");
}

TEST_F(RamTestTest, WithoutAModuleTheDialogIsNotShown) {
    // Start alone, without Ready, leaves the window with no module found.
    Start();
    EXPECT_TRUE(window->UserClick(kRamTestButton));
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, "没有设备！");
    EXPECT_TRUE(host.ModalLog().empty());
}

}  // namespace
