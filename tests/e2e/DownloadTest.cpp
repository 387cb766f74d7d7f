// Program downloads as a technician runs them, one module after another in one session of the
// tool: the Qt host, the real driver, and a module on a pseudo-terminal whose answers take
// their time on the line at the speed the tool has set.

#include <chrono>
#include <filesystem>
#include <fstream>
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

// Three packets at 115200 baud take well under a second; the rest is the 9600-baud steps.
constexpr auto kDownloadLimit = 20s;

sim::PtyServerOptions PacedLine() {
    sim::PtyServerOptions options;
    options.pace = true;
    options.paceRequests = true;
    return options;
}

// `size` bytes that start with `marker`, the rest a fixed pattern.
Bytes ImageWith(const std::string& marker, std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 5);
    std::copy(marker.begin(), marker.end(), image.begin());
    return image;
}

class EndToEndDownloadTest : public ToolWindowFixture {
  protected:
    ~EndToEndDownloadTest() override {
        for (const auto& path : files_) std::filesystem::remove(path);
    }

    // Writes `image` to a file, puts its path in the path box and presses "升级" (the question
    // is answered Yes); true when the download ended within the limit.
    bool Download(const Bytes& image) {
        const std::filesystem::path path =
            testsupport::TempPath("e2e_program_" + std::to_string(files_.size()) + ".BIN");
        files_.push_back(path);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        window->SetText(id::kProgramPath, path.string());
        if (!window->UserClick(id::kUpgrade) || !window->linkState().upgradeActive) return false;
        return testsupport::SpinUntil([&] { return !window->linkState().upgradeActive; },
                                      kDownloadLimit);
    }

    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : host.answers().Boxes()) texts.push_back(box.text);
        return texts;
    }

    ServedModule module{PacedLine()};

  private:
    std::vector<std::filesystem::path> files_;
};

TEST_F(EndToEndDownloadTest, TwoDownloadsInARowEachLeaveTheModuleRunningTheirImage) {
    settings.userEdition = false;  // the user edition has no upgrade
    ASSERT_NO_FATAL_FAILURE(StartTool(module.PortEntry()));
    // The boot-loader version is read once the module is found and selected.
    ASSERT_TRUE(
        testsupport::SpinUntil([&] { return !Text(id::kBootVersion).empty(); }, kDownloadLimit));
    const std::string question = "升级程序后将覆盖上次用户程序，\r\n你确定要升级用户程序吗？";
    const struct {
        Bytes image;
        std::uint16_t version;
    } downloads[] = {
        {ImageWith("RAZSIM-VERSION:V5321", 1100), 0x5321},
        {ImageWith("RAZSIM-VERSION:V5407", 600), 0x5407},
    };
    for (const auto& download : downloads) {
        SCOPED_TRACE(download.version);
        const std::size_t boxesBefore = BoxTexts().size();
        ASSERT_TRUE(Download(download.image));
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(
            std::vector<std::string>(boxes.begin() + static_cast<long>(boxesBefore), boxes.end()),
            (std::vector<std::string>{question, "升级完毕"}));
        Bytes padded = download.image;
        padded.resize((padded.size() + 511) / 512 * 512, 0xFF);
        // The module's copy is renewed once it has taken the last packet.
        EXPECT_TRUE(
            testsupport::SpinUntil([&] { return module.DownloadedProgram() == padded; }, 2s));
        EXPECT_EQ(module.DeviceVersion(), download.version);
        EXPECT_EQ(window->SelectedText(id::kPcBaudList), "9600");
    }
    // Back in step at 9600 baud: the I/O polls of the next reply time-out (2 s) are answered.
    testsupport::SpinFor(2500ms);
    EXPECT_EQ(Text(id::kErrorCount), "0");
}

}  // namespace
}  // namespace e2etest
