// Events written while the store cannot be reached wait in the spool file and go with the next
// call that reaches it, against either store; a damaged spool loses only its damaged lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "factory/service/OpenFactoryService.h"
#include "factory/store/EventSpool.h"
#include "tests/support/FreshStore.h"

namespace {

using factory::UnitEvent;
using testsupport::StoreKind;

UnitEvent Event(const std::string& step, const std::string& detail) {
    return {"9120250101", "2026-01-05 08:00:00.000", "s1", "E1", step, "done", detail};
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class EventSpoolTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
    }
    void TearDown() override { std::filesystem::remove(spool); }
    std::unique_ptr<factory::FactoryStore> Open(const std::string& location) {
        return factory::OpenFactoryStore(location, "/nonexistent").store;
    }

    testsupport::FreshStore fresh{GetParam()};
    std::filesystem::path spool = testsupport::TempPath(factory::kEventSpoolName);
};

TEST_P(EventSpoolTest, EventsWaitWhileTheStoreIsDownAndGoWithTheNextCall) {
    const auto down = Open(fresh.Unreachable());
    const auto first = factory::SendOrSpool(*down, spool.string(), {Event("chain", "a\tb\\c")});
    EXPECT_TRUE(first.Failed());
    EXPECT_TRUE(factory::SendOrSpool(*down, spool.string(),
                                     {Event("download", "x\r\ny"), Event("restore", "")})
                    .Failed());
    EXPECT_EQ(factory::ReadSpool(Bytes(spool)).size(), 3U);

    const auto store = Open(*fresh.location());
    ASSERT_FALSE(store->Initialise().Failed());
    const auto sent = factory::SendOrSpool(*store, spool.string(), {Event("order", "")});
    ASSERT_FALSE(sent.Failed()) << sent.error;
    EXPECT_EQ(Bytes(spool), "");
    const auto events = store->Events({});
    ASSERT_EQ(events.value.size(), 4U) << events.error;
    const std::vector<std::string> steps = {events.value[0].step, events.value[1].step,
                                            events.value[2].step, events.value[3].step};
    EXPECT_EQ(steps, (std::vector<std::string>{"chain", "download", "restore", "order"}));
    EXPECT_EQ(events.value[0].detail, "a\tb\\c");
    EXPECT_EQ(events.value[1].detail, "x\r\ny");
}

INSTANTIATE_TEST_SUITE_P(Stores, EventSpoolTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return testsupport::StoreKindName(kind.param);
                         });

// Each damage costs its own line and no other: a torn last line, a changed byte, a line cut
// short, a line written by hand without its checksum, a field too many, an unknown tag.
TEST(EventSpoolReadTest, DamagedLinesAreSkippedAndTheGoodOnesKept) {
    const std::string good1 = factory::SpoolLine(Event("chain", "one"));
    const std::string good2 = factory::SpoolLine(Event("upload", "two"));
    std::string changed = factory::SpoolLine(Event("download", "three"));
    changed[changed.size() - 3] = 'X';
    const std::string cut = factory::SpoolLine(Event("restore", "four")).substr(0, 20) + "\n";
    const std::string escape = "E1\t00000000\ta\\qb\tt\ts\te\tst\tou\td\n";
    std::string extra = factory::SpoolLine(Event("order", "five"));
    extra.insert(extra.size() - 1, "\tmore");
    const std::string tag = "E9" + factory::SpoolLine(Event("order", "six")).substr(2);
    const std::string torn = factory::SpoolLine(Event("calibration", "seven"));
    const std::string spool = good1 + changed + cut + escape + extra + "\n" + tag + good2 +
                              torn.substr(0, torn.size() - 1);
    const std::vector<UnitEvent> events = factory::ReadSpool(spool);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].detail, "one");
    EXPECT_EQ(events[1].detail, "two");
    EXPECT_EQ(events[1].step, "upload");
    EXPECT_EQ(events[1].time, "2026-01-05 08:00:00.000");
}

}  // namespace
