// The suite every factory store passes: uploads stored once, images and final-tuning texts
// found or not found, records kept byte for byte, and a store that cannot be reached reported
// as an error rather than as "not found". Each store is found through the opener, as the tool
// finds it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "factory/service/OpenFactoryService.h"
#include "tests/support/FreshStore.h"

namespace {

using factory::Bytes;
using factory::FactoryStore;
using factory::UploadOutcome;
using testsupport::StoreKind;

std::unique_ptr<FactoryStore> Open(const std::string& location) {
    factory::OpenedStore opened = factory::OpenFactoryStore(location, "/nonexistent");
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
}

class FactoryStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
        store = Open(*fresh.location());
        ASSERT_TRUE(store);
        const auto initialised = store->Initialise();
        ASSERT_FALSE(initialised.Failed()) << initialised.error;
    }

    factory::ParameterUpload Upload(const std::string& device, const std::string& record) {
        return {device, "E001", "2026/01/05 08:00:00", "station-1", record};
    }

    testsupport::FreshStore fresh{GetParam()};
    std::unique_ptr<FactoryStore> store;
};
// A second upload stores nothing: the same record is "stored before"; another unit's record
// under the same device number is a collision, kept as an event with what it would have stored.
TEST_P(FactoryStoreTest, ARecordIsStoredOnceAndASecondUploadStoresNothing) {
    factory::ParameterUpload first = Upload("9120250101", "first");
    first.bootVersion = "2.1";
    first.hardwareVersion = "B";
    first.moduleVersion = "5006";
    first.toolBuild = "1.1.27";
    first.verdicts = "电流验证完成：AQ0 合格";
    const auto stored = store->UploadParameters(first);
    ASSERT_FALSE(stored.Failed()) << stored.error;
    EXPECT_EQ(stored.value, UploadOutcome::StoredNow);
    const auto same = store->UploadParameters(Upload("9120250101", "first"));
    ASSERT_FALSE(same.Failed()) << same.error;
    EXPECT_EQ(same.value, UploadOutcome::StoredBefore);
    factory::ParameterUpload other = Upload("9120250101", "second \xC9\xE8");
    other.station = "station-2";
    const auto second = store->UploadParameters(other);
    ASSERT_FALSE(second.Failed()) << second.error;
    EXPECT_EQ(second.value, UploadOutcome::Collision);
    EXPECT_EQ(store->UploadParameters(Upload("9120250102", "other")).value,
              UploadOutcome::StoredNow);

    const auto events = store->Events({"9120250101", ""});
    ASSERT_FALSE(events.Failed()) << events.error;
    ASSERT_EQ(events.value.size(), 1U);
    EXPECT_EQ(events.value[0].step, "upload");
    EXPECT_EQ(events.value[0].outcome, "collision");
    EXPECT_EQ(events.value[0].station, "station-2");
    EXPECT_EQ(events.value[0].time, "2026-01-05 08:00:00.000");
    EXPECT_NE(events.value[0].detail.find("station station-1"), std::string::npos);
    EXPECT_NE(events.value[0].detail.find("second 设"), std::string::npos)
        << events.value[0].detail;

    const auto records = store->Records();
    ASSERT_FALSE(records.Failed()) << records.error;
    ASSERT_EQ(records.value.size(), 2U);
    EXPECT_EQ(records.value[0].deviceNumber, "9120250101");
    EXPECT_EQ(records.value[0].record, "first");
    EXPECT_EQ(records.value[0].employeeNumber, "E001");
    EXPECT_EQ(records.value[0].uploadTime, "2026/01/05 08:00:00");
    EXPECT_EQ(records.value[0].station, "station-1");
    EXPECT_EQ(records.value[0].bootVersion, "2.1");
    EXPECT_EQ(records.value[0].hardwareVersion, "B");
    EXPECT_EQ(records.value[0].moduleVersion, "5006");
    EXPECT_EQ(records.value[0].toolBuild, "1.1.27");
    EXPECT_EQ(records.value[0].verdicts, "电流验证完成：AQ0 合格");
    EXPECT_EQ(records.value[1].deviceNumber, "9120250102");
}

// Every byte value, and code page 936's two-byte characters with 0x80 and "|" inside.
TEST_P(FactoryStoreTest, ARecordKeepsEveryByteValue) {
    std::string record;
    for (int b = 0; b < 256; ++b) record.push_back(static_cast<char>(b));
    record += "\x81\x7C\x81\x80\xC9\xE8\x80\x7C\r\n";
    ASSERT_EQ(store->UploadParameters(Upload("9120250103", record)).value,
              UploadOutcome::StoredNow);
    const auto records = store->Records();
    ASSERT_EQ(records.value.size(), 1U);
    EXPECT_EQ(records.value[0].record, record);
}

TEST_P(FactoryStoreTest, UpgradeImagesAreFoundByTheirExactName) {
    Bytes image(800000);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    ASSERT_FALSE(store->PutUpgradeImage("RAZ6100_V5006.BIN", image).Failed());
    const auto found = store->GetUpgradeImage("RAZ6100_V5006.BIN");
    ASSERT_FALSE(found.Failed()) << found.error;
    ASSERT_TRUE(found.value.has_value());
    EXPECT_EQ(*found.value, image);

    const auto missing = store->GetUpgradeImage("raz6100_v5006.bin");
    ASSERT_FALSE(missing.Failed()) << missing.error;
    EXPECT_FALSE(missing.value.has_value());

    ASSERT_FALSE(store->PutUpgradeImage("RAZ6100_V5006.BIN", Bytes{1, 2, 3}).Failed());
    EXPECT_EQ(store->GetUpgradeImage("RAZ6100_V5006.BIN").value, (Bytes{1, 2, 3}));
}

TEST_P(FactoryStoreTest, FinalTuningTextsArePresentOrMissing) {
    const std::string text = "软地址€5|\r\n~\r\n1号串口波特率€9600|\r\n";
    ASSERT_FALSE(store->SetFinalTuning("9120250101", "old").Failed());
    ASSERT_FALSE(store->SetFinalTuning("9120250101", text).Failed());
    const auto found = store->GetFinalTuningParameters("9120250101");
    ASSERT_FALSE(found.Failed()) << found.error;
    EXPECT_EQ(found.value, text);
    const auto missing = store->GetFinalTuningParameters("9120250199");
    ASSERT_FALSE(missing.Failed()) << missing.error;
    EXPECT_FALSE(missing.value.has_value());
}

TEST_P(FactoryStoreTest, AStoreThatCannotBeReachedIsAnErrorNotAnAbsence) {
    const std::unique_ptr<FactoryStore> unreachable = Open(fresh.Unreachable());
    ASSERT_TRUE(unreachable);
    EXPECT_TRUE(unreachable->GetUpgradeImage("x").Failed());
    EXPECT_TRUE(unreachable->UploadParameters(Upload("x", "y")).Failed());
    const auto tuning = unreachable->GetFinalTuningParameters("x");
    EXPECT_TRUE(tuning.Failed());
    EXPECT_FALSE(tuning.value.has_value());
    EXPECT_EQ(tuning.error.find("s3cret"), std::string::npos) << tuning.error;
}

INSTANTIATE_TEST_SUITE_P(Stores, FactoryStoreTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return testsupport::StoreKindName(kind.param);
                         });

}  // namespace

namespace {

// Every SQLite failure names the file, whichever step failed (a read-only store's write used to
// say only "attempt to write a readonly database", not which file).
TEST(SqliteFactoryStoreTest, EveryFailureNamesTheFile) {
    const std::filesystem::path notADatabase = testsupport::TempPath("not-a-database.db");
    std::ofstream(notADatabase, std::ios::binary) << std::string(4096, 'x');
    const std::filesystem::path readOnly = testsupport::TempPath("read-only.db");
    ASSERT_FALSE(Open(readOnly.string())->Initialise().Failed());
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    std::vector<std::string> paths = {notADatabase.string(),
                                      (notADatabase / "under a file.db").string()};
    // Only where the system refuses the write: root writes whatever the permissions say.
    if (!std::ofstream(readOnly, std::ios::binary | std::ios::app)) {
        paths.push_back(readOnly.string());
    }
    for (const std::string& path : paths) {
        const auto upload = Open(path)->UploadParameters({"9120250101", "", "", "", "x"});
        ASSERT_TRUE(upload.Failed()) << path;
        EXPECT_NE(upload.error.find(path), std::string::npos) << upload.error;
    }
    std::filesystem::remove(notADatabase);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove(readOnly);
}

}  // namespace
