// The reports of raz6100-factorydb on the units' events, against either store: one unit's
// history as text and JSON (stored texts escaped), and the line's statistics (numbers in the
// "C" form whatever the process locale).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "factory/admin/FactoryDbTool.h"
#include "factory/admin/LineStats.h"
#include "factory/service/OpenFactoryService.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FreshStore.h"

namespace {

using factory::UnitEvent;
using testsupport::StoreKind;

// Three units on two stations: 101 passes at once; 102 fails its final tuning, is tried again
// and passes; 103 fails its download and stops.
const std::vector<UnitEvent> kLine = {
    {"101", "2026-01-05 08:00:00.000", "s1", "E1", "chain", "started", ""},
    {"101", "2026-01-05 08:00:00.000", "s1", "E1", "download", "started", "RAZ.BIN"},
    {"101", "2026-01-05 08:00:40.000", "s1", "E1", "download", "done", "sha256=ab"},
    {"101", "2026-01-05 08:01:00.000", "s1", "E1", "calibration", "done", "AQ0 before=4.10,19.90"},
    {"101", "2026-01-05 08:02:00.000", "s1", "E1", "upload", "done", ""},
    {"102", "2026-01-05 09:00:00.000", "s2", "E2", "chain", "started", ""},
    {"102", "2026-01-05 09:00:00.000", "s2", "E2", "download", "started", "RAZ.BIN"},
    {"102", "2026-01-05 09:01:00.000", "s2", "E2", "download", "done", ""},
    {"102", "2026-01-05 09:01:10.000", "s2", "E2", "final-tuning", "failed",
     "该设备终调参数未找到"},
    {"102", "2026-01-05 09:05:00.000", "s2", "E2", "calibration", "done", "AQ0 before=4.00"},
    {"102", "2026-01-05 09:06:00.000", "s2", "E2", "upload", "done", ""},
    {"103", "2026-01-06 10:00:00.000", "s1", "E1", "chain", "started", ""},
    {"103", "2026-01-06 10:00:00.000", "s1", "E1", "download", "started", "RAZ.BIN"},
    {"103", "2026-01-06 10:02:00.000", "s1", "E1", "download", "failed", "<b>\"下载失败\"</b>"},
};

TEST(LineStatsTest, TheLinesFiguresFromItsEvents) {
    const factory::LineStats stats = factory::ComputeLineStats(kLine, "");
    EXPECT_EQ(stats.all.started, 3);
    EXPECT_EQ(stats.all.finished, 2);
    EXPECT_EQ(stats.all.finishedFirstPass, 1);
    EXPECT_EQ(stats.all.failuresByStep.at("final-tuning"), 1);
    EXPECT_EQ(stats.all.failuresByStep.at("download"), 1);
    const factory::Durations download = stats.all.durationByStep.at("download");
    EXPECT_EQ(download.count, 3U);  // 40 s, 60 s, 120 s
    EXPECT_DOUBLE_EQ(download.medianSeconds, 60);
    EXPECT_DOUBLE_EQ(download.p90Seconds, 120);
    const factory::Spread drift = stats.all.driftByOutput.at("AQ0");
    EXPECT_EQ(drift.count, 3U);
    EXPECT_NEAR(drift.mean, 28.0 / 3, 1e-9);
    EXPECT_EQ(stats.byStation.at("s1").started, 2);
    EXPECT_EQ(stats.byStation.at("s2").finished, 1);
    EXPECT_EQ(stats.byDay.at("2026-01-06").started, 1);
    EXPECT_EQ(stats.startedByHour.at("2026-01-05 09"), 1);
    EXPECT_EQ(factory::ComputeLineStats(kLine, "s2").all.started, 1);
}

class LineReportsTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (!fresh.location()) {
            if (testsupport::RunningInCi()) FAIL() << fresh.missing();
            GTEST_SKIP() << fresh.missing();
        }
        ASSERT_EQ(Run({"init"}).first, 0);
        auto store = factory::OpenFactoryStore(*fresh.location(), "/nonexistent").store;
        ASSERT_FALSE(store->AddEvents(kLine).Failed());
        factory::ParameterUpload upload{"101", "E1", "2026/01/05 08:02:00", "s1", "r"};
        upload.bootVersion = "2.1";
        upload.toolBuild = "1.1.27";
        ASSERT_EQ(store->UploadParameters(upload).value, factory::UploadOutcome::StoredNow);
    }
    std::pair<int, std::string> Run(std::vector<std::string> words) {
        words.insert(words.begin(), {"--db", *fresh.location()});
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        std::ostringstream out, err;
        const int code = factory::RunFactoryDbTool(arguments, "/nonexistent", "1.1.9", out, err);
        return {code, out.str() + err.str()};
    }
    testsupport::FreshStore fresh{GetParam()};
};

TEST_P(LineReportsTest, AUnitsHistoryAsTextAndJson) {
    const auto [code, text] = Run({"report", "101"});
    ASSERT_EQ(code, 0) << text;
    EXPECT_NE(text.find("boot loader 2.1"), std::string::npos) << text;
    EXPECT_NE(text.find("5 events"), std::string::npos) << text;
    EXPECT_NE(text.find("2026-01-05 08:00:40.000  s1  E1  download  done  sha256=ab"),
              std::string::npos)
        << text;
    const auto [jsonCode, json] = Run({"report", "103", "--json"});
    ASSERT_EQ(jsonCode, 0) << json;
    EXPECT_TRUE(json.starts_with("{\"device_number\":\"103\",\"record\":null,\"events\":["));
    EXPECT_NE(json.find("\"detail\":\"\\u003cb\\u003e\\\"下载失败\\\"\\u003c/b\\u003e\""),
              std::string::npos)
        << json;
    EXPECT_EQ(Run({"report", "999"}).first, 1);
}

TEST_P(LineReportsTest, StatsIgnoreTheProcessLocale) {
    std::pair<int, std::string> run;
    {
        const testsupport::CommaLocale comma;
        if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma";
        run = Run({"stats"});
    }
    const auto& [code, text] = run;
    ASSERT_EQ(code, 0) << text;
    EXPECT_NE(text.find("all stations: started 3, finished 2, first-pass yield 33.3 %"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  download takes 60.0 s (median), 120.0 s (p90), 3 times"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("AQ0 before calibration: mean 9.333"), std::string::npos) << text;
    const auto [sinceCode, since] = Run({"stats", "--since", "2026-01-06", "--station", "s1"});
    EXPECT_EQ(sinceCode, 0);
    EXPECT_TRUE(since.starts_with("all stations: started 1, finished 0")) << since;
    EXPECT_EQ(Run({"stats", "--since", "yesterday"}).first, 2);
}

// One page with its four kinds of chart drawn inline, nothing fetched or run, stored texts
// escaped.
TEST_P(LineReportsTest, TheHtmlPageStandsAlone) {
    auto store = factory::OpenFactoryStore(*fresh.location(), "/nonexistent").store;
    ASSERT_FALSE(store
                     ->AddEvents({{"104", "2026-01-06 11:00:00.000", "<script>s3", "E3", "chain",
                                   "started", ""}})
                     .Failed());
    const std::string path = testsupport::TempPath("line.html").string();
    const auto [code, printed] = Run({"html", path});
    ASSERT_EQ(code, 0) << printed;
    EXPECT_EQ(printed, path + "\n");
    std::string page;
    {
        // Closed before the file is removed: Windows refuses to remove an open file.
        std::ifstream in(path, std::ios::binary);
        page.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(path);
    for (const char* part :
         {"<!DOCTYPE html>", "Units started per hour", "First-pass yield per day",
          "Failures by step", "AQ0: readings before calibration", "&lt;script&gt;s3"}) {
        EXPECT_NE(page.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http:"), std::string::npos);
    EXPECT_EQ(page.find("https:"), std::string::npos);
    std::size_t charts = 0;
    for (std::size_t at = 0; (at = page.find("<svg ", at)) != std::string::npos; ++at) ++charts;
    EXPECT_EQ(charts, 4U);
    EXPECT_EQ(Run({"html", path, "--since", "soon"}).first, 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, LineReportsTest,
                         ::testing::ValuesIn(testsupport::BuiltStoreKinds()),
                         [](const ::testing::TestParamInfo<StoreKind>& kind) {
                             return testsupport::StoreKindName(kind.param);
                         });

}  // namespace
