// What the store keeps beyond the record text, against either store: the schema version and
// the upgrade of a first-schema store in place, the history of an image name, the units'
// events, and the administrator's refusal of images the stations would not accept.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "factory/admin/FactoryDbTool.h"
#include "factory/postgres/PostgresConnection.h"
#include "factory/service/OpenFactoryService.h"
#include "factory/service/Sha256.h"
#include "tests/factory/store/SchemaVersion1.h"
#include "tests/support/FreshStore.h"

namespace {

using factory::Bytes;
using testsupport::StoreKind;

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

class StoreHistoryTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
    }
    void TearDown() override { std::filesystem::remove(input); }

    ToolRun Run(std::vector<std::string> words) {
        words.insert(words.begin(), {"--db", *fresh.location()});
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        std::ostringstream out, err;
        const int code = factory::RunFactoryDbTool(arguments, "/nonexistent", "1.1.9", out, err);
        return {code, out.str(), err.str()};
    }
    std::unique_ptr<factory::FactoryStore> Store() {
        return factory::OpenFactoryStore(*fresh.location(), "/nonexistent").store;
    }
    // Runs statements straight on the store, below the program's own schema handling.
    void Execute(const std::string& sql) {
        if (GetParam() == StoreKind::Postgres) {
            factory::PostgresConnection connection(*fresh.location());
            ASSERT_TRUE(connection.RunScript(sql.c_str())) << connection.error();
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fresh.location()->c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message != nullptr ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }
    void MakeVersion1Store() {
        Execute(GetParam() == StoreKind::Postgres ? testsupport::kPostgresSchemaVersion1
                                                  : testsupport::kSqliteSchemaVersion1);
        Execute(testsupport::kRowsVersion1);
    }

    testsupport::FreshStore fresh{GetParam()};
    std::filesystem::path input = testsupport::TempPath("history-input.bin");
};

TEST_P(StoreHistoryTest, InitUpgradesAFirstSchemaStoreInPlaceKeepingEveryRow) {
    MakeVersion1Store();
    const ToolRun upgrade = Run({"init"});
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.err;
    EXPECT_EQ(upgrade.out,
              "upgraded the store from schema version 1 to 2; every row kept\n"
              "created the tables schema_version, image_history, unit_events\n");
    const auto store = Store();
    const auto records = store->Records();
    ASSERT_FALSE(records.Failed()) << records.error;
    ASSERT_EQ(records.value.size(), 2U);
    EXPECT_EQ(records.value[0].record, "r1");
    EXPECT_EQ(records.value[1].uploadTime, "2026/01/05 09:00:00");
    EXPECT_EQ(records.value[1].bootVersion, "");
    EXPECT_EQ(store->GetFinalTuningParameters("9120250101").value, "soft");
    EXPECT_EQ(store->GetUpgradeImage("RAZ6100_V5006.BIN").value, (Bytes{'a', 'b', 'c'}));
    // The image stored before the upgrade got its hash.
    const auto history = store->ImageHistory("RAZ6100_V5006.BIN");
    ASSERT_EQ(history.value.size(), 1U) << history.error;
    EXPECT_EQ(history.value[0].sha256,
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    factory::ParameterUpload upload{"9120250103", "E003", "2026/01/06 08:00:00", "s1", "r3"};
    upload.bootVersion = "2.1";
    EXPECT_EQ(store->UploadParameters(upload).value, factory::UploadOutcome::StoredNow);
    EXPECT_EQ(Store()->Records().value.at(2).bootVersion, "2.1");
    const ToolRun again = Run({"init"});
    EXPECT_EQ(again.out, "the tables were there already; nothing created\n") << again.err;
}

TEST_P(StoreHistoryTest, AStoreOfALaterSchemaIsRefusedUntouched) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    Execute("UPDATE schema_version SET version = 3");
    const ToolRun init = Run({"init"});
    EXPECT_EQ(init.exitCode, 1);
    EXPECT_NE(init.err.find("schema version 3 is newer than this program's 2"), std::string::npos)
        << init.err;
}

TEST_P(StoreHistoryTest, AnImageAddedAgainKeepsTheEarlierBytesWithTheirHash) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    const auto store = Store();
    ASSERT_FALSE(store->PutUpgradeImage("RAZ6100_V5006.BIN", Bytes{'a', 'b', 'c'}).Failed());
    ASSERT_FALSE(store->PutUpgradeImage("OTHER.BIN", Bytes{9}).Failed());
    ASSERT_FALSE(store->PutUpgradeImage("RAZ6100_V5006.BIN", Bytes{0}).Failed());
    ASSERT_FALSE(store->PutUpgradeImage("RAZ6100_V5006.BIN", Bytes{1, 2, 3, 4}).Failed());
    ASSERT_FALSE(store->PutUpgradeImage("RAZ6100_V5006.BIN", Bytes{1, 2, 3, 4}).Failed())
        << "the same bytes again add no version";
    EXPECT_EQ(store->GetUpgradeImage("RAZ6100_V5006.BIN").value, (Bytes{1, 2, 3, 4}));
    const auto history = store->ImageHistory("RAZ6100_V5006.BIN");
    ASSERT_FALSE(history.Failed()) << history.error;
    ASSERT_EQ(history.value.size(), 3U);
    EXPECT_EQ(history.value[0].sha256,
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(history.value[0].size, 3U);
    EXPECT_FALSE(history.value[0].current);
    EXPECT_EQ(history.value[1].sha256,
              "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d");
    EXPECT_EQ(history.value[2].sha256, factory::Sha256Hex(Bytes{1, 2, 3, 4}));
    EXPECT_EQ(history.value[2].size, 4U);
    EXPECT_TRUE(history.value[2].current);
    EXPECT_EQ(history.value[2].addedAt.size(), 19U) << history.value[2].addedAt;
    EXPECT_TRUE(store->ImageHistory("NONE.BIN").value.empty());
}

TEST_P(StoreHistoryTest, EventsAreReadInTheirOrderByDeviceAndTime) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    const auto store = Store();
    const std::vector<factory::UnitEvent> events = {
        {"9120250101", "2026-01-05 08:00:00.000", "s1", "E1", "chain", "started", ""},
        {"9120250102", "2026-01-05 08:00:01.000", "s2", "E2", "chain", "started", ""},
        {"9120250101", "2026-01-06 08:00:02.500", "s1", "E1", "download", "failed",
         "下载失败 \"<&>\""},
    };
    ASSERT_FALSE(store->AddEvents(events).Failed());
    const auto one = store->Events({"9120250101", ""});
    ASSERT_EQ(one.value.size(), 2U) << one.error;
    EXPECT_EQ(one.value[1].detail, "下载失败 \"<&>\"");
    EXPECT_EQ(one.value[1].time, "2026-01-06 08:00:02.500");
    EXPECT_EQ(store->Events({"", "2026-01-06"}).value.size(), 1U);
    EXPECT_EQ(store->Events({}).value.size(), 3U);
}

TEST_P(StoreHistoryTest, AddImageRefusesWhatTheStationsWouldNotAccept) {
    ASSERT_EQ(Run({"init"}).exitCode, 0);
    std::ofstream(input, std::ios::binary) << std::string(800001, 'x');
    const ToolRun large = Run({"add-image", "BIG.BIN", input.string()});
    EXPECT_EQ(large.exitCode, 1);
    EXPECT_NE(large.err.find("800001 bytes, more than the 800000 bytes the stations accept"),
              std::string::npos)
        << large.err;
    std::ofstream(input, std::ios::binary | std::ios::trunc) << "";
    EXPECT_EQ(Run({"add-image", "EMPTY.BIN", input.string()}).exitCode, 1);
    std::ofstream(input, std::ios::binary | std::ios::trunc) << std::string(800000, 'x');
    const ToolRun noName = Run({"add-image", "", input.string()});
    EXPECT_EQ(noName.exitCode, 1);
    EXPECT_NE(noName.err.find("the image name is empty"), std::string::npos);
    const ToolRun noDevice = Run({"set-final-tuning", "", input.string()});
    EXPECT_EQ(noDevice.exitCode, 1);
    EXPECT_NE(noDevice.err.find("the device number is empty"), std::string::npos);
    EXPECT_TRUE(Store()->ImageHistory("BIG.BIN").value.empty());
    EXPECT_TRUE(Store()->ImageHistory("EMPTY.BIN").value.empty());
    EXPECT_EQ(Run({"add-image", "LARGEST.BIN", input.string()}).exitCode, 0);
}

// Digests from the standard's examples and from an outside implementation: the padding's one-
// and two-block tails and a long image.
TEST(Sha256Test, DigestsOfKnownTexts) {
    Bytes image;
    for (int round = 0; round < 3000; ++round) {
        for (int b = 0; b < 256; ++b) image.push_back(static_cast<std::uint8_t>(b));
    }
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(image.begin(), image.end()),
         "ac454a8c77462fc1e25633be4df674cc16d3ebb3c1361d2967767f6c600a1f2f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(factory::Sha256Hex(Bytes(c.text.begin(), c.text.end())), c.digest)
            << c.text.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreHistoryTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return testsupport::StoreKindName(kind.param);
                         });

}  // namespace
