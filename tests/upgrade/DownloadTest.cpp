// The download through the simulated boot loader: the frames sent, the progress, the switch
// of the line, the rule of the boot-loader version line, and a module that stops answering.

#include <utility>

#include "UpgradeFixture.h"
#include "link/Frames.h"
#include "link/Tags.h"

namespace {

using upgradetest::Bytes;
using upgradetest::ImageBytes;
using upgradetest::PacketFrame;
using upgradetest::UpgradeFixture;
using upgradetest::WithCrc;
namespace id = app::id;

class DownloadTest : public UpgradeFixture {};

TEST_F(DownloadTest, TheImageGoesOutInPacketsAndTheModuleRunsIt) {
    StartAndSettle();
    const Bytes image1025 = ImageBytes(1025, "RAZSIM-VERSION:V5123");
    const Bytes image512 = ImageBytes(512, "RAZSIM-VERSION:V5124");
    Bytes last1025{0x00, 0x86, image1025[1024]};
    last1025.insert(last1025.end(), 511, 0xFF);
    Bytes whole512{0x00, 0x86};
    whole512.insert(whole512.end(), image512.begin(), image512.end());
    const struct {
        Bytes image;
        std::vector<Bytes> frames;
        std::uint16_t version;
        const char* shown;  // 1121 once the new program has answered
    } cases[] = {
        {image1025,
         {WithCrc({0x00, 0x84}), WithCrc({0x00, 0x85, 0x03, 0x00}), PacketFrame(image1025, 0),
          PacketFrame(image1025, 512), WithCrc(last1025)},
         0x5123,
         "V5123"},
        {image512,
         {WithCrc({0x00, 0x84}), WithCrc({0x00, 0x85, 0x01, 0x00}), WithCrc(whole512)},
         0x5124,
         "V5124"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.size());
        const std::size_t before = DownloadFrames().size();
        // Bar position and progress counter each time a download frame is sent.
        std::vector<std::pair<int, int>> progress;
        window->SetWatcher([&](const kit::Control& control) {
            if (control.id == id::kSentFrame && control.text.rfind("00 8", 0) == 0 &&
                control.text.rfind("00 87", 0) != 0) {
                progress.emplace_back(Bar().GetPos(), window->linkState().downloadProgress);
            }
        });
        PressUpgrade(WriteImage("program.BIN", c.image));
        RunDownload();
        window->SetWatcher(nullptr);

        const auto frames = DownloadFrames();
        EXPECT_EQ(std::vector<Bytes>(frames.begin() + static_cast<long>(before), frames.end()),
                  c.frames);
        const int n = static_cast<int>(c.frames.size()) - 2;
        EXPECT_EQ(Bar().High(), n + 2);
        ASSERT_EQ(progress.size(), c.frames.size());
        for (int i = 0; i < n + 2; ++i) {
            EXPECT_EQ(progress[static_cast<std::size_t>(i)], std::make_pair(i, i + 1));
        }
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{
                      "升级程序后将覆盖上次用户程序，\r\n你确定要升级用户程序吗？", "升级完毕"}));
        EXPECT_FALSE(module.InBootLoader());
        EXPECT_EQ(module.deviceVersion(), c.version);
        EXPECT_EQ(Bar().GetPos(), 0);
        EXPECT_EQ(window->Text(id::kUpgradeStatus), "");
        EXPECT_EQ(port.line().baud, 9600);
        EXPECT_EQ(port.readMode(), devlink::ReadMode::Normal);
        EXPECT_NE(window->Text(id::kInternalVersion), c.shown);
        host.Advance(1000);
        // The identify poll finds the module again, running the new program.
        EXPECT_EQ(window->Text(id::kInternalVersion), c.shown);
    }
}

TEST_F(DownloadTest, WithoutABootVersionShownTheRunWaitsForTheSendTimer) {
    StartAndSettle();
    // No reply outstanding, whose arrival would start the send timer again.
    while (host.IsTimerRunning(*window, app::timer::kReplyTimeout)) host.Advance(1);
    window->engine().StopLink();
    window->SetText(id::kBootVersion, "");
    PressUpgrade(WriteImage("program.BIN", ImageBytes(100)));
    host.Advance(2500);
    EXPECT_TRUE(DownloadFrames().empty());
    EXPECT_TRUE(window->linkState().upgradeActive);

    window->SetTimer(app::timer::kSend, 10);  // other traffic starts it
    RunDownload();
    EXPECT_EQ(DownloadFrames().size(), 3U);
    EXPECT_EQ(BoxTexts().back(), "升级完毕");
}

// A module restarting answers nothing for a while. A download queued behind a request it left
// unanswered starts once that request has timed out; that time-out is not the download's.
TEST_F(DownloadTest, ARequestLeftUnansweredBeforeTheDownloadDoesNotFailIt) {
    StartAndSettle();
    module.faults().silent = true;
    while (!host.IsTimerRunning(*window, app::timer::kReplyTimeout)) host.Advance(1);
    module.faults().silent = false;  // the request now in flight stays unanswered
    window->SetText(id::kBootVersion, "");
    PressUpgrade(WriteImage("program.BIN", ImageBytes(100)));
    ASSERT_TRUE(window->linkState().upgradeActive);
    RunDownload(5000);

    EXPECT_EQ(DownloadFrames().size(), 3U);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "升级程序后将覆盖上次用户程序，\r\n你确定要升级用户程序吗？", "升级完毕"}));
}

// A download pressed while a request waits for its answer (here the hardware-version read,
// answered after 40 ms) starts once the answer is in; sent before it, its enter-download
// request would take that answer for its own and the download would fail at once.
TEST_F(DownloadTest, ADownloadStartedWhileAnAnswerIsDueWaitsForIt) {
    StartAndSettle();
    ASSERT_FALSE(window->Text(id::kBootVersion).empty());
    module.faults().replyDelayMs = 40;
    while (host.IsTimerRunning(*window, app::timer::kReplyTimeout)) host.Advance(1);
    window->engine().Queue(devlink::HardwareVersionRequest(), devlink::tag::kHardwareVersionRead);
    while (!host.IsTimerRunning(*window, app::timer::kReplyTimeout)) host.Advance(1);
    // What the window had received when the enter-download request went out.
    std::string receivedBeforeEnter = "(not sent)";
    window->SetWatcher([&](const kit::Control& control) {
        if (control.id == id::kSentFrame && control.text.rfind("00 84", 0) == 0) {
            receivedBeforeEnter = window->Text(id::kReceivedFrame);
        }
    });
    PressUpgrade(WriteImage("program.BIN", ImageBytes(100)));
    ASSERT_TRUE(window->linkState().upgradeActive);
    RunDownload(5000);
    window->SetWatcher(nullptr);

    EXPECT_EQ(receivedBeforeEnter.rfind("55 55 15", 0), 0U) << receivedBeforeEnter;
    EXPECT_EQ(DownloadFrames().size(), 3U);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "升级程序后将覆盖上次用户程序，\r\n你确定要升级用户程序吗？", "升级完毕"}));
}

// Escape (or the close box) in the middle of a download asks before it ends the program: "No"
// lets the download run to its end, after which nothing is asked; "Yes" ends the program.
TEST_F(DownloadTest, EscapeDuringADownloadAsksBeforeEndingTheProgram) {
    const std::vector<std::string> question{"正在下载程序，是否确认要退出？"};
    StartAndSettle();
    PressUpgrade(WriteImage("program.BIN", ImageBytes(100)));
    ASSERT_TRUE(window->linkState().upgradeActive);
    host.answers().ClearLog();
    host.answers().PushBox(kit::kIdNo);
    window->UserCancel();
    EXPECT_EQ(BoxTexts(), question);
    ASSERT_TRUE(window->HasWindow());
    RunDownload();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{question[0], "升级完毕"}));

    PressUpgrade(WriteImage("program.BIN", ImageBytes(100)));
    ASSERT_TRUE(window->linkState().upgradeActive);
    host.answers().ClearLog();
    host.answers().PushBox(kit::kIdYes);
    window->UserCancel();
    EXPECT_EQ(BoxTexts(), question);
    EXPECT_FALSE(window->HasWindow());
}

// Without an operation under way Escape ends the program at once.
TEST_F(DownloadTest, EscapeAfterADownloadEndsTheProgramWithoutAQuestion) {
    StartAndSettle();
    PressUpgrade(WriteImage("program.BIN", ImageBytes(100)));
    RunDownload();
    host.answers().ClearLog();
    window->UserCancel();
    EXPECT_FALSE(window->HasWindow());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DownloadTest, AModuleFallingSilentFailsTheUpgradeAfterTwoSeconds) {
    StartAndSettle();
    module.download().silentAfterPackets = 1;
    // The engine's failure step as it ends.
    bool queueEmptied = false;
    window->engine().hooks().downloadFailed = [&] {
        queueEmptied = window->linkState().queue.Empty();
    };
    PressUpgrade(WriteImage("program.BIN", ImageBytes(1500)));
    // Up to the second packet, which gets no answer.
    while (DownloadFrames().size() < 4 && host.Now() < 10000) host.Advance(1);
    ASSERT_EQ(DownloadFrames().size(), 4U);
    const std::int64_t sent = host.Now();
    std::int64_t shown = 0;
    host.answers().SetBoxListener([&](const kit::BoxRecord&) { shown = host.Now(); });
    host.Advance(2500);

    EXPECT_EQ(shown - sent, 2000);
    EXPECT_EQ(BoxTexts().back(), "升级用户程序失败，请重新升级");
    EXPECT_EQ(host.Boxes().size(), 2U);  // the question and the failure
    EXPECT_TRUE(queueEmptied);
    EXPECT_FALSE(DownloadQueued());
    EXPECT_EQ(port.line().baud, 9600);
    EXPECT_EQ(port.readMode(), devlink::ReadMode::Normal);
    EXPECT_EQ(window->SelectedText(id::kPcBaudList), "9600");
    EXPECT_FALSE(window->linkState().upgradeActive);
    EXPECT_EQ(window->linkState().downloadProgress, 0);
    EXPECT_EQ(Bar().GetPos(), 0);
    // The last step's "正在下载程序，请等待" used to stay beside the failure.
    EXPECT_EQ(window->Text(id::kUpgradeStatus), "");
    EXPECT_EQ(DownloadFrames().size(), 4U);  // not repeated
}

}  // namespace
