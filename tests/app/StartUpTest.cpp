/*
 * Checks what the main window shows and runs right after Start(): title, settings file, port
 * lists, enabled controls, indicators and timers, and at the end how Enter and Escape act on it. A
 * test first changes the fixture's settings, order, ports or settingsPath where it needs to, then
 * calls Start(), because start-up is what takes them in. Results are read back from window by
 * control number and from host, which collects the message boxes and runs the timers on a clock
 * that the tests move with Advance().
 */
#include <filesystem>
#include <fstream>

#include "app/SettingsFile.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempPath.h"
#include "widgets/DynamicLed.h"
#include "widgets/TextProgressCtrl.h"

namespace {

using apptest::MainWindowFixture;
namespace id = app::id;

TEST_F(MainWindowFixture, TitleNamesTheVersionAndTheUserEdition) {
    settings.buildNumber = 7;
    Start();
    EXPECT_EQ(window->Title(), "VOD6100 用户设置软件     版本: 1.1.7(用户版)");
}

TEST_F(MainWindowFixture, FactoryTitleHasNoSuffixAndReadsTheSettingsFile) {
    settings.userEdition = false;
    const auto path = testsupport::TempPath("startup.spi");
    // The key does not match the build number, so loading ends with the one mismatch box checked
    // below and limitsLoaded stays false.
    std::ofstream(path) << "key=1\n";
    settingsPath = path.string();
    Start();
    // The file may go as soon as Start() returns, since it is read during start-up.
    std::filesystem::remove(path);
    EXPECT_EQ(window->Title(),
              "VOD6100 用户设置软件     版本: 1.1." + std::to_string(app::kBuildNumber));
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, app::kKeyMismatchText);
    EXPECT_EQ(host.Boxes()[0].caption, "错误");
    EXPECT_FALSE(window->limits().limitsLoaded);
}

TEST_F(MainWindowFixture, UserEditionNeverOpensTheSettingsFile) {
    const auto path = testsupport::TempPath("user.spi");
    // The same content as in the factory test, so reading it would show up as a mismatch box; the
    // empty box list is the evidence that it was not read.
    std::ofstream(path) << "key=1\n";
    settingsPath = path.string();
    Start();
    std::filesystem::remove(path);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(window->limits().limitsLoaded);
    EXPECT_EQ(window->limits().deviceup, 32767);
    EXPECT_FALSE(window->IsEnabled(id::kUpgrade));
    EXPECT_FALSE(window->IsEnabled(id::kProgramPath));
}

TEST_F(MainWindowFixture, PortListsShowEveryPortInOrderWithDuplicatesAndSelectTheFirst) {
    // Neither sorted nor unique, so a list that sorts or drops duplicates would fail here.
    ports = {12, 3, 12};
    Start();
    for (int list : {id::kPortList, id::kPortListCopy}) {
        EXPECT_EQ(window->control(list).items,
                  (std::vector<std::string>{"COM12", "COM3", "COM12"}));
        EXPECT_EQ(window->Selection(list), 0);
    }
    // COM12 is not the simulated port: opening fails with the message.
    ASSERT_EQ(host.Boxes().size(), 1U);
    EXPECT_EQ(host.Boxes()[0].text, "打开串口失败！");
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kIdentifyPoll));
}

TEST_F(MainWindowFixture, StartUpStateBeforeAnyModuleAnswers) {
    Start();
    EXPECT_EQ(window->SelectedText(id::kPcBaudList), "9600");
    EXPECT_EQ(window->Check(id::kSetEnd), 1);
    EXPECT_FALSE(window->IsEnabled(id::kSetEnd));  // the link is open
    // None of these may be used yet. For kDownloadOrder it is the order text that is lacking, see
    // AnOrderTextEnablesTheProductionButtons.
    for (int button : {id::kModifyParameters, id::kReadParameters, id::kSlaveConfig,
                       id::kInitialise, id::kDownloadOrder}) {
        EXPECT_FALSE(window->IsEnabled(button)) << button;
    }
    EXPECT_TRUE(window->IsEnabled(id::kUploadParameters));
    EXPECT_TRUE(host.Boxes().empty());
    for (int t : {app::timer::kClock, app::timer::kIdentifyPoll, app::timer::kSend,
                  app::timer::kHardwareVersionPoll}) {
        EXPECT_TRUE(host.IsTimerRunning(*window, t)) << t;
    }
}

TEST_F(MainWindowFixture, IndicatorsStartOffExceptTheFlashFlagsAwaitingTheParameterBlock) {
    Start();
    const struct {
        int id;
        int colour;
        bool on;
    } cases[] = {{1017, widgets::led::kRed, false},   {1062, widgets::led::kRed, false},
                 {1094, widgets::led::kGreen, false}, {1126, widgets::led::kGreen, false},
                 {1340, widgets::led::kBlue, true},   {1354, widgets::led::kBlue, true},
                 {1355, widgets::led::kBlue, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto* led = window->CustomAs<widgets::CDynamicLED>(c.id);
        // Must be an ASSERT: led is dereferenced next, and a null means that the control is absent
        // or of another class.
        ASSERT_NE(led, nullptr);
        EXPECT_EQ(led->ColourCode(), c.colour);
        EXPECT_EQ(led->Shape(), widgets::led::kRound);
        EXPECT_EQ(led->ShowsOn(), c.on);
    }
    EXPECT_NE(window->CustomAs<widgets::CTextProgressCtrl>(id::kUpgradeProgress), nullptr);
}

TEST_F(MainWindowFixture, UserEditionDisablesTheProductionControlsAndFactoryEditionDoesNot) {
    const int listed[] = {1011, 1014, 1015, 1116, 1016, 1118, 1089, 1090, 1063, 1064, 1071,
                          1057, 1058, 1065, 1113, 1091, 1092, 1068, 1069, 1072, 1066, 1067,
                          1070, 1114, 1362, 1076, 1159, 1163, 1164, 1122, 1150, 1141};
    Start();
    for (int control : listed) EXPECT_FALSE(window->IsEnabled(control)) << control;
    // The edition takes effect at start-up, so the second half needs a new window. Seeing the same
    // controls enabled there shows that the edition disabled them before.
    window.reset();
    settings.userEdition = false;
    Start();
    for (int control : listed) EXPECT_TRUE(window->IsEnabled(control)) << control;
}

TEST_F(MainWindowFixture, AnOrderTextEnablesTheProductionButtons) {
    order.orderText = "Bin版本号€V1001";
    Start();
    EXPECT_TRUE(window->IsEnabled(id::kDownloadOrder));
    EXPECT_TRUE(window->IsEnabled(id::kUploadParameters));
}

TEST_F(MainWindowFixture, ClockFieldsTickEverySecond) {
    Start();
    host.Advance(1000);
    EXPECT_EQ(window->Text(id::kDateText), "2026年1月5日");
    EXPECT_EQ(window->Text(id::kTimeText), "08:00:01");
    // 61 s after 08:00:01, so the seconds carry into the minutes: 08:01:02.
    host.Advance(61000);
    EXPECT_EQ(window->Text(id::kTimeText), "08:01:02");
}

TEST_F(MainWindowFixture, EnterNeverClosesTheWindowButEscapeDoes) {
    Start();
    window->UserOk();
    EXPECT_TRUE(window->HasWindow());
    window->UserCancel();
    // Only the window is gone; the object still exists and can be asked about its timers.
    EXPECT_FALSE(window->HasWindow());
    EXPECT_FALSE(host.IsTimerRunning(*window, app::timer::kClock));
}

}  // namespace
