// The unit events the production chain writes to the factory store as it runs: a whole chain,
// a chain that stops halfway, and a store that cannot be reached, whose events wait in the
// spool beside the settings file until a later call reaches it.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProductionFixture.h"
#include "factory/service/Sha256.h"

namespace {

using productiontest::Bytes;
using productiontest::kDevice;
using productiontest::kImageName;
using productiontest::ProductionFixture;

class UnitEventsTest : public ProductionFixture {
  protected:
    std::vector<factory::UnitEvent> Events() const {
        const auto read = Store().Events({});
        EXPECT_FALSE(read.Failed()) << read.error;
        return read.value;
    }

    static std::vector<std::string> Steps(const std::vector<factory::UnitEvent>& events) {
        std::vector<std::string> steps;
        for (const auto& event : events) steps.push_back(event.step + " " + event.outcome);
        return steps;
    }

    std::filesystem::path Spool() const { return directory / "unit-events.spool"; }
};

TEST_F(UnitEventsTest, TheWholeChainIsWrittenStepByStepWithTheHashOfTheProgramSent) {
    const Bytes program = StoreChainFiles();
    StartWithOrder(OrderText("V5101", "2.2"));
    settings.station = "line-2";
    PressDownloadOrder();
    RunChain(120000);
    host.Advance(15000);
    ASSERT_EQ(State(), 0);

    const std::vector<factory::UnitEvent> events = Events();
    EXPECT_EQ(Steps(events),
              (std::vector<std::string>{"chain started", "download started", "download done",
                                        "download started", "download done", "power-cycle started",
                                        "power-cycle done", "download started", "download done",
                                        "restore done", "final-tuning started", "final-tuning done",
                                        "order started", "order done"}));
    for (const auto& event : events) {
        EXPECT_EQ(event.deviceNumber, kDevice);
        EXPECT_EQ(event.station, "line-2");
        EXPECT_EQ(event.time.size(), 23U) << event.time;
    }
    ASSERT_EQ(events.size(), 14U);
    EXPECT_NE(events[1].detail.find("image=./IAP.bin sent-bytes=1024"), std::string::npos)
        << events[1].detail;
    // The ordered program: its own hash (the store's name for it) and the hash of the six
    // packets sent, the last one filled up.
    Bytes padded = program;
    padded.resize(6 * 512, 0xFF);
    EXPECT_EQ(events[5].detail, "请为设备重新上电，重新上完电后再点我！");
    const std::string& ordered = events[7].detail;
    EXPECT_NE(ordered.find(std::string("image=") + kImageName +
                           " size=3000 sha256=" + factory::Sha256Hex(program) +
                           " sent-bytes=3072 sent-sha256=" + factory::Sha256Hex(padded)),
              std::string::npos)
        << ordered;
    for (const std::size_t done : {2U, 4U, 8U}) {
        const std::string& detail = events[done].detail;
        EXPECT_EQ(detail.find("first-packet= "), std::string::npos) << detail;
        EXPECT_EQ(detail.find("first-packet="), 0U) << detail;
        EXPECT_NE(detail.find(" last-packet=2026-"), std::string::npos) << detail;
    }
}

TEST_F(UnitEventsTest, AChainThatStopsHalfwayIsOnRecordWithTheBoxsText) {
    StoreChainFiles();
    std::filesystem::remove(directory / "2.2.bin");  // the boot image is missing
    StartWithOrder(OrderText("V5101", "2.2"));
    PressDownloadOrder();
    RunChain(120000);
    ASSERT_EQ(State(), 255);

    const std::vector<factory::UnitEvent> events = Events();
    EXPECT_EQ(Steps(events), (std::vector<std::string>{"chain started", "download started",
                                                       "download done", "download failed"}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().detail.rfind("自动升级已停止：打开文件失败: ", 0), 0U)
        << events.back().detail;
    const std::vector<std::string> boxes = BoxTexts();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        events.back().detail.substr(std::string("自动升级已停止：").size())),
              boxes.end());
}

TEST_F(UnitEventsTest, EventsWaitInTheSpoolWhileTheStoreIsUnreachableAndGoWithTheNextCall) {
    StoreFinalTuning(kDevice, productiontest::kFinalTuning);  // makes the store
    const std::string store = settings.factoryDb;
    settings.factoryDb = (directory / "missing" / "factory.db").string();
    StartWithOrder(OrderText("", ""));
    PressDownloadOrder();
    host.Advance(3000);
    EXPECT_TRUE(BoxTexts().empty() || BoxTexts().back().find("数据库") == std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(Spool()));
    EXPECT_GT(std::filesystem::file_size(Spool()), 0U);
    settings.factoryDb = store;
    EXPECT_TRUE(Events().empty());

    PressDownloadOrder();
    host.Advance(3000);
    EXPECT_EQ(Steps(Events()),
              (std::vector<std::string>{"chain started", "order started", "order done",
                                        "chain started", "order started", "order done"}));
    EXPECT_EQ(std::filesystem::file_size(Spool()), 0U);
}

}  // namespace
