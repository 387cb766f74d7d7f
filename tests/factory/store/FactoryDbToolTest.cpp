// raz6100-factorydb's commands against either store: what it stores is what the tool's
// interface fetches, and what the tool uploaded is what it lists and exports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "factory/admin/FactoryDbTool.h"
#include "factory/service/OpenFactoryService.h"
#include "platform/CodePage936.h"
#include "tests/support/FreshStore.h"

namespace {

using testsupport::StoreKind;

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

ToolRun RunTool(const std::string& location, std::vector<std::string> words) {
    words.insert(words.begin(), {"--db", location});
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::ostringstream out, err;
    const int exitCode = factory::RunFactoryDbTool(arguments, "/nonexistent", "1.1.9", out, err);
    return {exitCode, out.str(), err.str()};
}

class FactoryDbToolTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
        const ToolRun init = Run({"init"});
        ASSERT_EQ(init.exitCode, 0) << init.err;
        firstInit = init.out;
    }
    void TearDown() override { std::filesystem::remove(input); }

    ToolRun Run(std::vector<std::string> words) { return RunTool(*fresh.location(), words); }

    std::unique_ptr<factory::FactoryStore> Store() {
        return factory::OpenFactoryStore(*fresh.location(), "/nonexistent").store;
    }

    void WriteInput(const std::string& bytes) { std::ofstream(input, std::ios::binary) << bytes; }

    testsupport::FreshStore fresh{GetParam()};
    std::filesystem::path input = testsupport::TempPath("admin-input.bin");
    std::string firstInit;  // what init printed on the fresh store
};

TEST_P(FactoryDbToolTest, InitSaysWhichTablesItCreated) {
    EXPECT_EQ(firstInit,
              "created the tables upgrade_images, final_tuning, uploaded_records, schema_version, "
              "image_history, unit_events\n");
    const ToolRun again = Run({"init"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "the tables were there already; nothing created\n");
}

TEST_P(FactoryDbToolTest, AnAddedImageIsWhatTheToolFetches) {
    std::string image(800000, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i % 251);
    WriteInput(image);
    const ToolRun added = Run({"add-image", "RAZ6100_V5006.BIN", input.string()});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const auto fetched = Store()->GetUpgradeImage("RAZ6100_V5006.BIN");
    ASSERT_TRUE(fetched.value.has_value()) << fetched.error;
    EXPECT_EQ(std::string(fetched.value->begin(), fetched.value->end()), image);
}

TEST_P(FactoryDbToolTest, FinalTuningTextsInEitherEncoding) {
    const std::string text = "软地址€5|\r\n1号串口波特率€9600|\r\n";
    for (const std::string& bytes : {text, platform::Utf8ToGbk(text)}) {
        WriteInput(bytes);
        const ToolRun set = Run({"set-final-tuning", "9120250101", input.string()});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        EXPECT_EQ(Store()->GetFinalTuningParameters("9120250101").value, text);
    }
    WriteInput("\xFF\xFF");
    EXPECT_EQ(Run({"set-final-tuning", "9120250101", input.string()}).exitCode, 1);
}

TEST_P(FactoryDbToolTest, UploadedRecordsAreListedAsCsvAndExportedAsUtf8) {
    Store()->UploadParameters(
        {"9120250101", "E\"1", "2026/01/05 08:00:00", "", platform::Utf8ToGbk("软地址€5|\r\n")});
    const ToolRun records = Run({"records"});
    ASSERT_EQ(records.exitCode, 0) << records.err;
    EXPECT_EQ(records.out,
              "device_number,upload_time,employee_number,station\n"
              "\"9120250101\",\"2026/01/05 08:00:00\",\"E\"\"1\",\"\"\n");
    // Values a spreadsheet would evaluate as formulas are quoted as text.
    Store()->UploadParameters({"=1+2", "+SUM(A1)", "-3", "@cmd", "软地址€5|\r\n"});
    Store()->UploadParameters({"\t=1", "a=1", "", "\r=2", "x"});
    const ToolRun formulas = Run({"records"});
    EXPECT_EQ(formulas.out.substr(records.out.size()),
              "\"'=1+2\",\"'-3\",\"'+SUM(A1)\",\"'@cmd\"\n"
              "\"'\t=1\",\"\",\"a=1\",\"'\r=2\"\n");
    const ToolRun exported = Run({"export", "9120250101"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "软地址€5|\r\n");
    const ToolRun missing = Run({"export", "9120250102"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("9120250102"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, FactoryDbToolTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return testsupport::StoreKindName(kind.param);
                         });

TEST(FactoryDbToolCommandLineTest, BadCommandLinesAndUnusableStores) {
    const std::string database = testsupport::TempPath("admin.db").string();
    EXPECT_EQ(RunTool(database, {}).exitCode, 2);
    EXPECT_EQ(RunTool(database, {"add-image", "only-a-name"}).exitCode, 2);
    EXPECT_EQ(RunTool(database, {"--verbose", "records"}).exitCode, 2);
    EXPECT_EQ(RunTool(database, {"add-image", "X", "/nonexistent/file"}).exitCode, 1);
    const ToolRun version = RunTool(database, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "raz6100-factorydb 1.1.9\n");

    const ToolRun noDirectory =
        RunTool((testsupport::TempPath("no such directory") / "admin.db").string(), {"init"});
    EXPECT_EQ(noDirectory.exitCode, 1);
    EXPECT_NE(noDirectory.err.find("SQLite"), std::string::npos) << noDirectory.err;

    // A server that does not answer, named with its password masked; a build without the
    // PostgreSQL store (Windows) says that it has none.
    const ToolRun noServer = RunTool("postgresql://raz:s3cret@127.0.0.1:1/factory", {"init"});
    EXPECT_EQ(noServer.exitCode, 1);
    const bool withPostgres = testsupport::BuiltStoreKinds().back() == StoreKind::Postgres;
    EXPECT_NE(noServer.err.find(withPostgres ? "postgresql://raz:***@127.0.0.1:1/factory"
                                             : "this build has no PostgreSQL factory database"),
              std::string::npos)
        << noServer.err;
    EXPECT_EQ(noServer.err.find("s3cret"), std::string::npos) << noServer.err;
    std::filesystem::remove(database);
}

}  // namespace
