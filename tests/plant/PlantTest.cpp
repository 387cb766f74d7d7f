// One unit's production from start to end with the programs themselves: scripts/plant-unit
// brings a simulated module with program V5006 and boot loader 2.1 on a pseudo-terminal to
// V5101 and 2.2, writes its final-tuning and order parameters, calibrates and verifies its
// analogue outputs against the simulated instrument and uploads its record. The script checks
// the module's versions and parameters as the tool reads them back; this test also reads the
// store with the administration program.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempPath.h"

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

struct StoreKind {
    std::string name;
    // The store's location for a unit produced in `work`; empty: the kind is not available.
    std::string (*location)(const std::filesystem::path& work);
};

class PlantTest : public ::testing::TestWithParam<StoreKind> {};

TEST_P(PlantTest, OneUnitIsProducedAndItsRecordStored) {
    const std::filesystem::path work = testsupport::TempPath("plant");
    const std::string store = GetParam().location(work);
    if (store.empty()) {
        GTEST_SKIP() << "RAZ6100_TEST_POSTGRES is not set: no PostgreSQL server to produce against";
    }
    const Outcome plant = RunCommand(
        "timeout 600 bash " + Quoted(std::string(RAZ_SOURCE_DIR) + "/scripts/plant-unit") + " " +
        Quoted(RAZ_BIN_DIR) + " " + Quoted(work.string()) + " " + Quoted(store));
    EXPECT_EQ(plant.exitCode, 0) << plant.output;
    EXPECT_NE(plant.output.find("program      V5006 -> V5101"), std::string::npos) << plant.output;
    EXPECT_NE(plant.output.find("0路AQ通道20mA验证值 = 20.000"), std::string::npos) << plant.output;

    const Outcome records = RunCommand(Quoted(std::string(RAZ_BIN_DIR) + "/raz6100-factorydb") +
                                       " --db " + Quoted(store) + " export 90202506181234");
    EXPECT_EQ(records.exitCode, 0) << records.output;
    EXPECT_NE(records.output.find("DI防抖时间€37|"), std::string::npos) << records.output;
    EXPECT_NE(records.output.find("1路AQ通道20mA验证值€"), std::string::npos) << records.output;
    std::filesystem::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PlantTest,
    ::testing::Values(StoreKind{"SQLite",
                                [](const std::filesystem::path& work) {
                                    return (work / "factory.db").string();
                                }},
                      StoreKind{"PostgreSQL",
                                [](const std::filesystem::path&) {
                                    const char* uri = std::getenv("RAZ6100_TEST_POSTGRES");
                                    return std::string(uri != nullptr ? uri : "");
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& kind) { return kind.param.name; });

}  // namespace
