// Faults of an SQLite store's file, checked with SQLite itself: the tool killed in the middle of
// an upload, a full disk under the file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "factory/admin/FactoryDbTool.h"
#include "tests/factory/store/FaultUploads.h"
#include "tests/support/FreshStore.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/SqliteIntegrity.h"

namespace {

using storetest::Open;
using storetest::Upload;
using testsupport::IntegrityCheck;
using testsupport::StoreKind;

// The tool killed (SIGKILL, no clean-up at all) while it uploads, at several moments of the
// write: the file stays sound, every upload that was answered is there, and the one that was
// cut off can be repeated: it is then stored, or found stored before.
TEST(SqliteStoreFaultTest, AToolKilledInTheMiddleOfAnUploadLeavesASoundFile) {
    testsupport::FreshStore fresh(StoreKind::Sqlite);
    const std::string path = *fresh.location();
    ASSERT_FALSE(Open(path)->Initialise().Failed());
    for (const int afterMs : {1, 5, 20, 60}) {
        SCOPED_TRACE(afterMs);
        const std::string device = "912026" + std::to_string(1000 + afterMs);
        const pid_t tool = fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            // The tool: uploads one record after the other until it is killed.
            const auto store = Open(path);
            for (int i = 0;; ++i)
                store->UploadParameters(Upload(device + "-" + std::to_string(i), "s"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        kill(tool, SIGKILL);
        int status = 0;
        waitpid(tool, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(IntegrityCheck(path), "ok");
        const auto store = Open(path);
        const auto records = store->Records();
        ASSERT_FALSE(records.Failed()) << records.error;
        int cut = 0;
        for (const auto& record : records.value) {
            if (record.deviceNumber.starts_with(device + "-")) ++cut;
        }
        // The upload the kill cut off, repeated, and the next one.
        for (int i : {cut, cut + 1}) {
            const auto repeated =
                store->UploadParameters(Upload(device + "-" + std::to_string(i), "s"));
            EXPECT_FALSE(repeated.Failed()) << repeated.error;
        }
        EXPECT_EQ(store->Records().value.size(), records.value.size() + 2);
    }
}

// raz6100-factorydb adding an upgrade image to a store whose disk runs full: the message names
// the file, the command fails, the image is not there, the file stays sound, and the same
// command succeeds once space is freed.
TEST(SqliteStoreFaultTest, AFullDiskFailsAddImageWithTheFileAndLeavesTheStoreSound) {
    testsupport::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string path = disk.Path("factory.db").string();
    ASSERT_FALSE(Open(path)->Initialise().Failed());
    const std::string imageFile = testsupport::TempPath("image.bin").string();
    std::ofstream(imageFile, std::ios::binary) << std::string(96 * 1024, '\x5A');
    const auto addImage = [&](std::ostringstream& err) {
        const std::vector<std::string_view> words{"--db", path, "add-image", "V5101.bin",
                                                  imageFile};
        std::ostringstream out;
        return factory::RunFactoryDbTool(words, "/nonexistent", "1.1.9", out, err);
    };
    disk.Fill();

    std::ostringstream err;
    EXPECT_NE(addImage(err), 0);
    EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
    EXPECT_EQ(IntegrityCheck(path), "ok");
    EXPECT_FALSE(Open(path)->GetUpgradeImage("V5101.bin").value.has_value());

    disk.Free();
    std::ostringstream errAfter;
    EXPECT_EQ(addImage(errAfter), 0) << errAfter.str();
    EXPECT_EQ(IntegrityCheck(path), "ok");
    const auto stored = Open(path)->GetUpgradeImage("V5101.bin");
    ASSERT_TRUE(stored.value.has_value()) << stored.error;
    EXPECT_EQ(stored.value->size(), 96U * 1024U);
    std::filesystem::remove(imageFile);
}

}  // namespace
