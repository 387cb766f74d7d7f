// Choosing the image file and the files and paths the upgrade refuses before anything is sent.

#include <filesystem>
#include <optional>

#include "UpgradeFixture.h"
#include "kit/Types.h"

namespace {

using upgradetest::Bytes;
using upgradetest::ImageBytes;
using upgradetest::UpgradeFixture;
using upgradetest::WithCrc;
namespace id = app::id;

// Presses the browse and upgrade buttons of the main window on the virtual host and checks the
// boxes shown, the path box and the request queue. Answers to dialogs are scripted before the
// click. PressUpgrade clears the log first, so BoxTexts holds just what that press brought up.
const std::string kQuestion = "升级程序后将覆盖上次用户程序，\r\n你确定要升级用户程序吗？";
const std::string kPathTooLong = "文件路径太长，最多512个字符";
const std::string kTooLarge = "程序文件太大，最多65535个数据包（33553920字节）";

// A path of `characters` characters, each of them `character`.
std::string PathOf(std::size_t characters, const std::string& character) {
    // The slash is the first character, so the loop adds one fewer than asked for.
    std::string path = "/";
    for (std::size_t i = 1; i < characters; ++i) path += character;
    return path;
}

class ImageFileTest : public UpgradeFixture {};

TEST_F(ImageFileTest, BrowsePutsTheChosenPathInTheBoxUnlessItIsTooLong) {
    Start();
    // The rows build on each other: a cancelled dialog or a refused path must leave the box as the
    // row before set it. The accepted path of 512 characters takes more than 512 bytes, which
    // shows that the limit counts characters.
    const struct {
        std::optional<std::string> chosen;
        std::string box;
        std::vector<std::string> boxes;
    } cases[] = {
        {"/images/program.BIN", "/images/program.BIN", {}},
        {std::nullopt, "/images/program.BIN", {}},
        {PathOf(512, "程"), PathOf(512, "程"), {}},
        {PathOf(513, "a"), PathOf(512, "程"), {kPathTooLong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.value_or("cancelled").size());
        host.answers().ClearLog();
        host.answers().PushFile(c.chosen);
        ASSERT_TRUE(window->UserClick(id::kBrowse));
        EXPECT_EQ(window->Text(id::kProgramPath), c.box);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
    const kit::FileDialogRequest& request = host.FileRequests().back();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.filter, "下位机程序二进制代码文件 (*.BIN)|*.BIN||");
    EXPECT_EQ(request.defaultExtension, "BIN");
    EXPECT_EQ(request.owner, window.get());
}

TEST_F(ImageFileTest, UnusableFilesAndPathsAreRefusedBeforeAnythingIsQueued) {
    StartAndSettle();
    const std::string empty = WriteImage("empty.BIN", {});
    const std::string image = WriteImage("program.BIN", ImageBytes(600));
    // The expected boxes fix the order of the checks: path length comes before the question,
    // opening and reading the file after a Yes.
    const struct {
        std::string path;
        int answer;
        std::vector<std::string> boxes;
    } cases[] = {
        {(directory / "missing.BIN").string(), kit::kIdYes, {kQuestion, "文件无法打开"}},
        {directory.string(), kit::kIdYes, {kQuestion, "文件无法打开"}},
        {empty, kit::kIdYes, {kQuestion, "文件无内容"}},
        {image, kit::kIdNo, {kQuestion}},
        {PathOf(513, "a"), kit::kIdYes, {kPathTooLong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        // Must come before PressUpgrade, whose ClearLog has to leave the pushed answer in place;
        // otherwise No would not reach the question.
        if (c.answer != kit::kIdYes) host.answers().PushBox(c.answer);
        PressUpgrade(c.path);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_FALSE(DownloadQueued());
        EXPECT_FALSE(window->linkState().upgradeActive);
    }
}

TEST_F(ImageFileTest, TheLargestImageIsTheOneWhosePacketsCanBeCounted) {
    StartAndSettle();
    // The virtual clock stands still: the queue is looked at as the button left it.
    const std::uintmax_t largest = 65535ULL * 512;
    const std::string path = WriteImage("large.BIN", {});
    // One byte over fills 65535 packets and needs a 65536th. Resizing reaches that length without
    // building the image in memory here.
    std::filesystem::resize_file(path, largest + 1);
    PressUpgrade(path);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kQuestion, kTooLarge}));
    EXPECT_FALSE(DownloadQueued());

    std::filesystem::resize_file(path, largest);
    PressUpgrade(path);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kQuestion});
    const auto& entries = window->linkState().queue.Entries();
    ASSERT_EQ(entries.size(), 65535U + 5);
    // Both count bytes are 0xFF, which is 65535, so the field has no room for another packet.
    EXPECT_EQ(entries[1].data, WithCrc({0x00, 0x85, 0xFF, 0xFF}));
    EXPECT_EQ(entries[2].tag, 10019);
    EXPECT_EQ(entries.back().tag, 10020);
}

}  // namespace
