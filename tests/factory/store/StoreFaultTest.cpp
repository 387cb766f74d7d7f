// The store under a fault a production line meets: many stations uploading at the same moment.
// Each store is found through the opener, as the tool finds it (posix/SqliteFileFaultTest.cpp has
// the tool killed in the middle of an upload).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/factory/store/FaultUploads.h"
#include "tests/support/FreshStore.h"

namespace {

using factory::UploadOutcome;
using storetest::Open;
using storetest::Upload;
using testsupport::StoreKind;

class StoreFaultTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
        ASSERT_FALSE(Open(*fresh.location())->Initialise().Failed());
    }

    testsupport::FreshStore fresh{GetParam()};
};

// Twenty stations upload at once, each through its own connection, three of them the same
// module: every record is stored once, none is lost, and exactly one upload of the shared
// module says "stored now".
TEST_P(StoreFaultTest, TwentyStationsUploadingAtOnceLoseNothing) {
    constexpr int kStations = 20;
    std::atomic<int> ready{0};
    std::vector<factory::StoreResult<UploadOutcome>> results(kStations);
    std::vector<std::thread> stations;
    for (int s = 0; s < kStations; ++s) {
        stations.emplace_back([&, s] {
            const auto store = Open(*fresh.location());
            ++ready;
            while (ready < kStations) std::this_thread::yield();
            const std::string device = s < 3 ? "9120259999" : "91202500" + std::to_string(10 + s);
            results[static_cast<std::size_t>(s)] =
                store->UploadParameters(Upload(device, "station-" + std::to_string(s)));
        });
    }
    for (std::thread& station : stations) station.join();
    int storedNow = 0;
    for (const auto& result : results) {
        EXPECT_FALSE(result.Failed()) << result.error;
        storedNow += result.value == UploadOutcome::StoredNow ? 1 : 0;
    }
    EXPECT_EQ(storedNow, kStations - 2);
    const auto records = Open(*fresh.location())->Records();
    ASSERT_FALSE(records.Failed()) << records.error;
    std::set<std::string> devices;
    for (const auto& record : records.value) devices.insert(record.deviceNumber);
    EXPECT_EQ(records.value.size(), static_cast<std::size_t>(kStations - 2));
    EXPECT_EQ(devices.size(), static_cast<std::size_t>(kStations - 2));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFaultTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return testsupport::StoreKindName(kind.param);
                         });

}  // namespace
