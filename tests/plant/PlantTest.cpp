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
