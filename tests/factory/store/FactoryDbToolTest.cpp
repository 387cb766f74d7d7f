// raz6100-factorydb's commands against a SQLite file: what it stores is what the tool's
// interface fetches, and what the tool uploaded is what it lists and exports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "factory/admin/FactoryDbTool.h"
#include "factory/sqlite/SqliteFactoryStore.h"
#include "platform/CodePage936.h"
#include "tests/support/TempPath.h"

namespace {

class FactoryDbToolTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const auto& path : {database, input}) std::filesystem::remove(path);
    }

    int Run(std::vector<std::string> words) {
        out.str({});
        err.str({});
        words.insert(words.begin(), {"--db", database.string()});
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        return factory::RunFactoryDbTool(arguments, "/nonexistent", out, err);
    }

    void WriteInput(const std::string& bytes) { std::ofstream(input, std::ios::binary) << bytes; }

    std::filesystem::path database = testsupport::TempPath("admin.db");
    std::filesystem::path input = testsupport::TempPath("admin-input.bin");
    std::ostringstream out, err;
};

TEST_F(FactoryDbToolTest, AnAddedImageIsWhatTheToolFetches) {
    std::string image(800000, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i % 251);
    WriteInput(image);
    ASSERT_EQ(Run({"add-image", "RAZ6100_V5006.BIN", input.string()}), 0) << err.str();
    const auto fetched =
        factory::SqliteFactoryStore(database.string()).GetUpgradeImage("RAZ6100_V5006.BIN");
    ASSERT_TRUE(fetched.value.has_value()) << fetched.error;
    EXPECT_EQ(std::string(fetched.value->begin(), fetched.value->end()), image);
}

TEST_F(FactoryDbToolTest, FinalTuningTextsInEitherEncoding) {
    const std::string text = "软地址€5|\r\n1号串口波特率€9600|\r\n";
    for (const std::string& bytes : {text, platform::Utf8ToGbk(text)}) {
        WriteInput(bytes);
        ASSERT_EQ(Run({"set-final-tuning", "9120250101", input.string()}), 0) << err.str();
        EXPECT_EQ(factory::SqliteFactoryStore(database.string())
                      .GetFinalTuningParameters("9120250101")
                      .value,
                  text);
    }
    WriteInput("\xFF\xFF");
    EXPECT_EQ(Run({"set-final-tuning", "9120250101", input.string()}), 1);
}

TEST_F(FactoryDbToolTest, UploadedRecordsAreListedAsCsvAndExportedAsUtf8) {
    factory::SqliteFactoryStore store(database.string());
    store.UploadParameters(
        {"9120250101", "E\"1", "2026/01/05 08:00:00", "", platform::Utf8ToGbk("软地址€5|\r\n")});
    ASSERT_EQ(Run({"records"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "device_number,upload_time,employee_number,station\n"
              "\"9120250101\",\"2026/01/05 08:00:00\",\"E\"\"1\",\"\"\n");
    ASSERT_EQ(Run({"export", "9120250101"}), 0);
    EXPECT_EQ(out.str(), "软地址€5|\r\n");
    EXPECT_EQ(Run({"export", "9120250102"}), 1);
    EXPECT_NE(err.str().find("9120250102"), std::string::npos);
}

TEST_F(FactoryDbToolTest, BadCommandLinesAndUnusableStores) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"add-image", "only-a-name"}), 2);
    EXPECT_EQ(Run({"--verbose", "records"}), 2);
    EXPECT_EQ(Run({"add-image", "X", "/nonexistent/file"}), 1);
    database = database.parent_path() / "no such directory" / "admin.db";
    EXPECT_EQ(Run({"init"}), 1);
    EXPECT_NE(err.str().find("SQLite"), std::string::npos) << err.str();
}

}  // namespace
