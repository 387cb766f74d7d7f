// Three units' production on one station with the programs themselves: scripts/plant-unit
// brings a simulated module with program V5006 and boot loader 2.1 on a pseudo-terminal to
// V5101 and 2.2, writes its final-tuning and order parameters, calibrates and verifies its
// analogue outputs against the simulated instrument and uploads its record; then the next unit
// takes the line, fails its final tuning and is uploaded without a verification; then a third
// unit's upload collides with the first one's device number. The script checks the module's
// versions and parameters as the tool reads them back and ends with the line's statistics and
// HTML report; this test also reads the store with the administration program.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "factory/service/Sha256.h"
#include "tests/support/TempPath.h"
#ifdef RAZ_WITH_TEST_POSTGRES
#include "tests/support/TestPostgres.h"
#endif

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) outcome.output += buffer;
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

enum class Store { Sqlite, Postgres };

class PlantTest : public ::testing::TestWithParam<Store> {};

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The report's ending: the image each unit received, the line's statistics and the HTML page.
void CheckEnding(const std::filesystem::path& work, const std::string& output) {
    const std::string image = FileText(work / "RAZ6100_V5101.bin");
    const std::vector<std::uint8_t> bytes(image.begin(), image.end());
    for (const std::string& line :
         {"    first   90202506181234  " + factory::Sha256Hex(bytes),
          std::string("    second  90202506181235  none: it ran the ordered program already"),
          std::string("    third   90202506181234  none: it ran the ordered program already"),
          std::string("=== Line statistics ===\nall stations: started 3, finished 2,"),
          std::string("  failures in final-tuning: 1\n"),
          "HTML report: " + (work / "line-report.html").string() + "\n"}) {
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
    const std::string page = FileText(work / "line-report.html");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("final-tuning"), std::string::npos);
}

// The line's HTML report as a browser shows it, in the tests' pictures: a PNG of the window's
// size, from headless Chromium (in the test profile of scripts/setup-deps).
void Screenshot(const std::filesystem::path& page) {
    constexpr int kWidth = 900, kHeight = 2500;
    const std::filesystem::path png = std::filesystem::path(RAZ_SCREENSHOT_DIR) / "line-report.png";
    if (RunCommand("command -v chromium").exitCode != 0) {
        if (std::getenv("CI") != nullptr) ADD_FAILURE() << "chromium is missing";
        return;
    }
    std::filesystem::create_directories(png.parent_path());
    std::filesystem::remove(png);
    const Outcome shot = RunCommand(
        "timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
        "--window-size=" +
        std::to_string(kWidth) + "," + std::to_string(kHeight) +
        " --screenshot=" + Quoted(png.string()) + " " + Quoted("file://" + page.string()));
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    const std::string bytes = FileText(png);
    ASSERT_GT(bytes.size(), 24U);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The IHDR chunk's width and height, big-endian.
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | std::uint8_t(bytes[at + i]);
        return value;
    };
    EXPECT_EQ(word(16), std::uint32_t{kWidth});
    EXPECT_EQ(word(20), std::uint32_t{kHeight});
}

// The three units' production against the store at `store`, then their records read back with
// the administration program.
void ProduceThreeUnits(const std::filesystem::path& work, const std::string& store) {
    const Outcome plant = RunCommand(
        "timeout 600 bash " + Quoted(std::string(RAZ_SOURCE_DIR) + "/scripts/plant-unit") + " " +
        Quoted(RAZ_BIN_DIR) + " " + Quoted(work.string()) + " " + Quoted(store));
    EXPECT_EQ(plant.exitCode, 0) << plant.output;
    EXPECT_NE(plant.output.find("program      V5006 -> V5101"), std::string::npos) << plant.output;
    EXPECT_NE(plant.output.find("0路AQ通道20mA验证值 = 20.000"), std::string::npos) << plant.output;
    CheckEnding(work, plant.output);

    const Outcome records = RunCommand(Quoted(std::string(RAZ_BIN_DIR) + "/raz6100-factorydb") +
                                       " --db " + Quoted(store) + " export 90202506181234");
    EXPECT_EQ(records.exitCode, 0) << records.output;
    EXPECT_NE(records.output.find("DI防抖时间€37|"), std::string::npos) << records.output;
    EXPECT_NE(records.output.find("1路AQ通道20mA验证值€"), std::string::npos) << records.output;

    // The next unit on the station was never verified: its record carries no readings, in
    // particular none of the first unit's.
    const Outcome second = RunCommand(Quoted(std::string(RAZ_BIN_DIR) + "/raz6100-factorydb") +
                                      " --db " + Quoted(store) + " export 90202506181235");
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("设备序列号€90202506181235|"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("验证值"), std::string::npos) << second.output;
}

TEST_P(PlantTest, ThreeUnitsAreProducedOnlyTheVerifiedOneHasReadingsAndTheLineIsReported) {
    const std::filesystem::path work = testsupport::TempPath("plant");
    if (GetParam() == Store::Sqlite) {
        ProduceThreeUnits(work, (work / "factory.db").string());
        Screenshot(work / "line-report.html");
    } else {
#ifdef RAZ_WITH_TEST_POSTGRES
        const testsupport::PostgresTestDatabase database;
        if (!database.uri()) {
            if (testsupport::RunningInCi()) FAIL() << database.missing();
            GTEST_SKIP() << database.missing();
        }
        ProduceThreeUnits(work, *database.uri());
#else
        GTEST_SKIP() << "this build has no PostgreSQL client library";
#endif
    }
    std::filesystem::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Stores, PlantTest, ::testing::Values(Store::Sqlite, Store::Postgres),
                         [](const ::testing::TestParamInfo<Store>& store) {
                             return store.param == Store::Sqlite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
