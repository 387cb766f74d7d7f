// The unit events the production chain writes to the factory store as it runs: a whole chain,
// a chain that stops halfway, a store that cannot be reached, whose events wait in the spool
// beside the settings file until a later call reaches it, and the calibration dialog's
// calibration and verification against the simulated instrument.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProductionFixture.h"
#include "dialogs/calibration/CAutoAdjust.h"
#include "factory/admin/LineStats.h"
#include "factory/service/Sha256.h"
#include "sim/Meter.h"
#include "tests/comm/CommFixture.h"
#include "tests/support/FreshStore.h"

namespace {

using productiontest::Bytes;
using productiontest::kDevice;
using productiontest::kImageName;
using productiontest::ProductionFixture;

// Against each kind of store the build has; a line's server gets its tables from the
// administrator, not from the stations.
class UnitEventsTest : public ProductionFixture,
                       public ::testing::WithParamInterface<testsupport::StoreKind> {
  protected:
    // The base SetUp comes first: it makes the directory and points settings.factoryDb at an
    // SQLite file there, which is then replaced by the location of this parameter's store.
    void SetUp() override {
        ProductionFixture::SetUp();
        // A store kind that has no location here fails the test in CI, so the gap is noticed, and
        // merely skips it elsewhere.
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
        // Store() opens whatever settings.factoryDb names at the time of the call, so the location
        // has to be set before Initialise.
        settings.factoryDb = *fresh.location();
        const auto initialised = Store()->Initialise();
        ASSERT_FALSE(initialised.Failed()) << initialised.error;
    }

    // Opens the store anew through the current settings, so a test that changes settings.factoryDb
    // also changes what is read here. A failed read is reported without ending the test, since
    // ASSERT cannot be used in a function that returns a value.
    std::vector<factory::UnitEvent> Events() const {
        const auto read = Store()->Events({});
        EXPECT_FALSE(read.Failed()) << read.error;
        return read.value;
    }

    // Reduces the events to "step outcome" texts in their given order, so that one comparison
    // checks content, count and order together.
    static std::vector<std::string> Steps(const std::vector<factory::UnitEvent>& events) {
        std::vector<std::string> steps;
        for (const auto& event : events) steps.push_back(event.step + " " + event.outcome);
        return steps;
    }

    std::filesystem::path Spool() const { return directory / "unit-events.spool"; }

    testsupport::FreshStore fresh{GetParam()};
};

TEST_P(UnitEventsTest, TheWholeChainIsWrittenStepByStepWithTheHashOfTheProgramSent) {
    const Bytes program = StoreChainFiles();
    StartWithOrder(OrderText("V5101", "2.2"));
    settings.station = "line-2";
    PressDownloadOrder();
    RunChain(120000);
    // RunChain returns once the workflow state is at rest; the extra 15 s let the writes still
    // under way finish and record their events.
    host.Advance(15000);
    ASSERT_EQ(State(), 0);

    const std::vector<factory::UnitEvent> events = Events();
    // The three download pairs are the IAP program, the boot image and the ordered program; the
    // power cycle lies between the last two.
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
    // The checks below use fixed indexes up to 8, so a wrong count has to end the test here.
    ASSERT_EQ(events.size(), 14U);
    // The 700 bytes of IAP.bin take two packets of 512 bytes, hence 1024 bytes sent.
    EXPECT_NE(events[1].detail.find("image=./IAP.bin sent-bytes=1024"), std::string::npos)
        << events[1].detail;
    // The ordered program: its own hash (the store's name for it) and the hash of the six
    // packets sent, the last one filled up.
    Bytes padded = program;
    // 3000 bytes are five full packets (2560) and 440 bytes more; 72 bytes 0xFF fill the sixth,
    // giving the 3072 bytes and the second hash expected below.
    padded.resize(6 * 512, 0xFF);
    EXPECT_EQ(events[5].detail, "请为设备重新上电，重新上完电后再点我！");
    const std::string& ordered = events[7].detail;
    EXPECT_NE(ordered.find(std::string("image=") + kImageName +
                           " size=3000 sha256=" + factory::Sha256Hex(program) +
                           " sent-bytes=3072 sent-sha256=" + factory::Sha256Hex(padded)),
              std::string::npos)
        << ordered;
    // Indexes 2, 4 and 8 are the "download done" events. A blank straight after "first-packet="
    // would mean that no time was recorded.
    for (const std::size_t done : {2U, 4U, 8U}) {
        const std::string& detail = events[done].detail;
        EXPECT_EQ(detail.find("first-packet= "), std::string::npos) << detail;
        EXPECT_EQ(detail.find("first-packet="), 0U) << detail;
        EXPECT_NE(detail.find(" last-packet=2026-"), std::string::npos) << detail;
    }
}

TEST_P(UnitEventsTest, AChainThatStopsHalfwayIsOnRecordWithTheBoxsText) {
    StoreChainFiles();
    std::filesystem::remove(directory / "2.2.bin");  // the boot image is missing
    StartWithOrder(OrderText("V5101", "2.2"));
    PressDownloadOrder();
    RunChain(120000);
    ASSERT_EQ(State(), 255);

    const std::vector<factory::UnitEvent> events = Events();
    // The IAP download succeeds; the boot image cannot be opened, so its download is recorded as
    // failed with no "started" before it.
    EXPECT_EQ(Steps(events), (std::vector<std::string>{"chain started", "download started",
                                                       "download done", "download failed"}));
    ASSERT_FALSE(events.empty());
    // rfind with position 0 matches at the very beginning or not at all, which makes this a prefix
    // test and leaves the file name open.
    EXPECT_EQ(events.back().detail.rfind("自动升级已停止：打开文件失败: ", 0), 0U)
        << events.back().detail;
    const std::vector<std::string> boxes = BoxTexts();
    // With the prefix cut off, the rest must equal a whole box text. Both size() and substr()
    // count bytes, so the cut is right for the Chinese text too.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        events.back().detail.substr(std::string("自动升级已停止：").size())),
              boxes.end());
}

TEST_P(UnitEventsTest, EventsWaitInTheSpoolWhileTheStoreIsUnreachableAndGoWithTheNextCall) {
    const std::string store = settings.factoryDb;
    settings.factoryDb = fresh.Unreachable();
    // Without versions in the order no firmware is downloaded, and a press yields just three
    // events: chain started, order started, order done.
    StartWithOrder(OrderText("", ""));
    PressDownloadOrder();
    host.Advance(3000);
    EXPECT_TRUE(BoxTexts().empty() || BoxTexts().back().find("数据库") == std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(Spool()));
    EXPECT_GT(std::filesystem::file_size(Spool()), 0U);
    settings.factoryDb = store;
    // Reading the store does not bring the spooled events over; they are still missing until the
    // next press writes to it.
    EXPECT_TRUE(Events().empty());

    PressDownloadOrder();
    host.Advance(3000);
    // The three spooled events come before the three of the second press, so the order in which
    // things happened is kept.
    EXPECT_EQ(Steps(Events()),
              (std::vector<std::string>{"chain started", "order started", "order done",
                                        "chain started", "order started", "order done"}));
    // The spool file stays in place but is emptied, so the same events are not sent twice.
    EXPECT_EQ(std::filesystem::file_size(Spool()), 0U);
}

// The AQ calibration dialog in the factory window with the simulated instrument on loopback.
class CalibrationEventsTest : public UnitEventsTest {
  protected:
    void SetUp() override {
        UnitEventsTest::SetUp();
        meter->ServeOn(host);
        // An uncalibrated unit: both outputs current, the factory points.
        module.parameters().SetAqFlags(0x03);
        module.parameters().SetAq0Zero(1250);
        module.parameters().SetAq1Zero(1250);
        module.parameters().SetAq0Full(3875);
        module.parameters().SetAq1Full(3875);
    }

    commtest::SocketsStarted sockets;  // before the meter's socket
    // Members are destroyed in reverse order, so the meter goes before the sockets it needs, and
    // before the inherited module it refers to.
    std::unique_ptr<sim::Meter> meter = sim::Meter::OnFreeLoopback(module);
};

// Each output's calibration carries the readings the instrument gave at its zero and full
// points and the counts the module stored; each verification its readings and verdict. The
// line statistics take the readings before calibration from these very events.
TEST_P(CalibrationEventsTest, CalibrationAndVerificationCarryTheInstrumentsReadings) {
    // Control ids of the dialog. The zero, full and verification arrays are indexed by output, 0
    // for AQ0 and 1 for AQ1.
    constexpr int kSetCurrent = 1381, kCalibrate = 1362, kVerify = 1380;
    constexpr int kZero[] = {1372, 1373}, kFull[] = {1374, 1375};
    constexpr int kVerified[2][3] = {{1376, 1148, 1150}, {1377, 1149, 1151}};
    StartWithOrder(OrderText("", ""));
    settings.mip = meter->AddressText();
    settings.vip = meter->AddressText();
    host.Advance(1000);
    std::vector<std::string> before[2], verified[2];
    // The script has to be queued before the click below that opens the dialog; it then works the
    // dialog and closes it.
    host.PushModal([&](kit::Dialog& dialog) {
        auto& d = dynamic_cast<calibration::CAutoAdjust&>(dialog);
        host.answers().PushBox(kit::kIdOk);
        EXPECT_TRUE(d.UserClick(kSetCurrent));
        host.Advance(1500);
        EXPECT_TRUE(d.UserClick(kCalibrate));
        // Virtual time, 7300 ms here and 8000 ms for the verification. The end text checked next
        // shows that the calibration is over before the verification is started.
        host.Advance(17 * 400 + 500);
        EXPECT_EQ(d.Text(1383), "自动校准结束");
        EXPECT_TRUE(d.UserClick(kVerify));
        host.Advance(25 * 300 + 500);
        // The texts are copied while the dialog is still open, for comparison with the events
        // afterwards.
        for (int channel : {0, 1}) {
            before[channel] = {d.Text(kZero[channel]), d.Text(kFull[channel])};
            for (int edit : kVerified[channel]) verified[channel].push_back(d.Text(edit));
        }
        d.UserCancel();
    });
    ASSERT_TRUE(window->UserClick(app::id::kAqCalibration));
    host.Advance(3000);

    std::vector<factory::UnitEvent> events;
    for (const auto& event : Events()) {
        if (event.step == "calibration") events.push_back(event);
    }
    // Two calibrations come first, then two verifications, each pair in output order; hence the
    // indexes channel and 2 + channel below.
    ASSERT_EQ(Steps(events), (std::vector<std::string>{"calibration done", "calibration done",
                                                       "calibration done", "calibration done"}));
    const sim::ParameterBlock& stored = module.parameters();
    const int points[2][2] = {{stored.aq0Zero(), stored.aq0Full()},
                              {stored.aq1Zero(), stored.aq1Full()}};
    for (std::size_t channel : {0U, 1U}) {
        const std::string output = "AQ" + std::to_string(channel);
        // An empty reading would make the comparison below meaningless and std::stod throw at the
        // end.
        ASSERT_FALSE(before[channel][0].empty());
        EXPECT_EQ(events[channel].detail, output + " mA before=" + before[channel][0] + "," +
                                              before[channel][1] +
                                              " points=" + std::to_string(points[channel][0]) +
                                              "," + std::to_string(points[channel][1]));
        const std::vector<std::string>& v = verified[channel];
        // Another prefix test: the figure after "最差" in the verdict is left open.
        EXPECT_EQ(
            events[2 + channel].detail.rfind(output + " mA verify=" + v[0] + "," + v[1] + "," +
                                                 v[2] + " verdict=" + output + " 合格（最差 ",
                                             0),
            0U)
            << events[2 + channel].detail;
    }

    const factory::LineStats stats = factory::ComputeLineStats(events, "");
    const factory::Spread& aq1 = stats.all.driftByOutput.at("AQ1");
    // AQ1 gives two samples, its zero and its full reading before calibration, and their mean is
    // the plain average of the two. The verification readings are not counted.
    EXPECT_EQ(aq1.count, 2U);
    EXPECT_DOUBLE_EQ(aq1.mean, (std::stod(before[1][0]) + std::stod(before[1][1])) / 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, UnitEventsTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const auto& kind) { return testsupport::StoreKindName(kind.param); });
// An instantiation covers the named suite alone, so the derived suite needs its own; it does not
// run the tests of UnitEventsTest again.
INSTANTIATE_TEST_SUITE_P(Stores, CalibrationEventsTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const auto& kind) { return testsupport::StoreKindName(kind.param); });

}  // namespace
