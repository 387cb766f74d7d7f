// Importing parameter files through button 1150: the file's bytes are checked before anything
// is applied, so a file that is empty, binary, too large or not code page 936 changes nothing
// and says why.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TextsFixture.h"
#include "factory/texts/ParameterFile.h"
#include "platform/CodePage936.h"
#include "tests/support/TempPath.h"

namespace {

class ParameterFileTest : public textstest::TextsFixture {
  protected:
    void SetUp() override {
        settings.userEdition = false;  // the import button is a production control
        Start();
        host.answers().ClearLog();  // the missing settings file
    }
    // Removing a path that was never written is no error, so tests that write no file can end here
    // too.
    void TearDown() override { std::filesystem::remove(path); }

    // Binary mode keeps each byte as given, and the temporary stream closes the file at the end of
    // the statement, before Import has it read.
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    // The path is queued before the click because the file dialog is answered from the queue while
    // the click is handled.
    void Import(const std::string& file) {
        host.answers().PushFile(file);
        ASSERT_TRUE(window->UserClick(1150));
    }

    std::filesystem::path path = testsupport::TempPath("import.txt");
};

// The file holds points for both modes, but with the output type at 电流 the fields show the current
// ones, 4.000 and 20.000. The voltage zero point 1000 is therefore checked in the stored state.
TEST_F(ParameterFileTest, AProjectFileInCodePage936IsAppliedAndItsPointsShown) {
    Write(
        platform::Utf8ToGbk("设备序号€9120250101|\r\n软地址€9|\r\n0号AQ类型€电流|\r\n"
                            "0号AQ零点电压值€1000|\r\n0号AQ零点电流值€4.000|\r\n"
                            "0号AQ满度电流值€20.000|\r\n~\r\n"));
    Import(path.string());
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(window->Text(1011), "9");
    EXPECT_EQ(window->SelectedText(1115), "电流");
    EXPECT_EQ(window->Text(1057), "4.000");
    EXPECT_EQ(window->Text(1058), "20.000");
    EXPECT_EQ(window->linkState().moduleState.voltageCalibrationSet.aq0Zero, "1000");
}

TEST_F(ParameterFileTest, FilesThatAreNotParameterTextsChangeNothingAndSayWhy) {
    const std::string project = platform::Utf8ToGbk("设备序号€1|\r\n软地址€9|\r\n");
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // The binary case passes a length of 3, since a string built from the bare literal would end
    // at its leading zero byte. The cases that begin with the valid project text can reveal a
    // partly applied file, as its address 9 would show in the snapshot. The too large case exceeds
    // the limit by the length of that text.
    const std::vector<Case> cases = {
        {"empty", "", "文件无内容"},
        {"binary", project + std::string("\0\x01\x02", 3), "文件不是文本文件"},
        {"UTF-8", "设备序号€1|\r\n软地址€9|\r\n", factory::kNotCodePage936Text},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF软地址€9|", factory::kNotCodePage936Text},
        {"UTF-16", std::string("\xFF\xFE\x6F\x8F", 4), factory::kNotCodePage936Text},
        {"bytes without a character", project + "\xFF\xFF", factory::kNotCodePage936Text},
        {"too large", project + std::string(factory::kParameterFileLimit, ' '),
         factory::kFileTooLargeText},
    };
    const std::vector<std::string> before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.answers().ClearLog();
        Write(c.bytes);
        Import(path.string());
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.reason, "导入镜像失败!"}));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(ParameterFileTest, AMissingFileShowsTheSystemsReason) {
    Import((path.parent_path() / "no such directory" / "x.txt").string());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No such file or directory", "导入镜像失败!"}));
}

// A directory (or a FIFO, a device) chosen in the dialog used to give an empty box before the
// failure: the box says what the path is.
TEST_F(ParameterFileTest, ADirectoryIsNamedForWhatItIs) {
    Import(path.parent_path().string());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Is a directory", "导入镜像失败!"}));
}

// The text has four tokens, while the description reader takes 42 or 43. Its bytes pass the file
// checks, so only the failure box comes, with no reason before it.
TEST_F(ParameterFileTest, ADescriptionFileWithTheWrongNumberOfTokensIsRefused) {
    Write(platform::Utf8ToGbk("a€b€c€9€"));
    const std::vector<std::string> before = Snapshot();
    Import(path.string());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"导入镜像失败!"});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ParameterFileTest, ACancelledDialogImportsNothing) {
    // An empty optional stands for the cancelled dialog; Import takes a string and so cannot queue
    // it.
    host.answers().PushFile(std::nullopt);
    const std::vector<std::string> before = Snapshot();
    ASSERT_TRUE(window->UserClick(1150));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(host.FileRequests().size(), 1U);
    EXPECT_FALSE(host.FileRequests()[0].save);
    EXPECT_EQ(host.FileRequests()[0].filter, "描述文件(*.txt)|*.txt||");
}

}  // namespace
