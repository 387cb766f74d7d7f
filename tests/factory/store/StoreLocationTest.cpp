// What the settings' factory database value is taken for: a file, a PostgreSQL server in either
// of libpq's forms, or refused. A value that is not plainly a file never becomes one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "factory/service/OpenFactoryService.h"
#include "factory/store/StoreLocation.h"
#include "tests/support/TempPath.h"

namespace {

using factory::LocationKind;

TEST(StoreLocationTest, EachValueIsAFileAServerOrRefused) {
    const struct {
        const char* setting;
        LocationKind kind;
        const char* text;
    } cases[] = {
        {"", LocationKind::SqliteFile, "/station/factory.db"},
        {" \t\r\n", LocationKind::SqliteFile, "/station/factory.db"},
        {"/数据/factory.db", LocationKind::SqliteFile, "/数据/factory.db"},
        {"  /data/factory.db\r", LocationKind::SqliteFile, "/data/factory.db"},
        {"C:\\生产\\factory.db", LocationKind::SqliteFile, "C:\\生产\\factory.db"},
        {"factory.db", LocationKind::SqliteFile, "factory.db"},
        {" postgresql://raz:s3cret@db.line/factory ", LocationKind::PostgresServer,
         "postgresql://raz:s3cret@db.line/factory"},
        {"PostgreSQL://raz:s3cret@db.line/factory", LocationKind::PostgresServer,
         "postgresql://raz:s3cret@db.line/factory"},
        {"POSTGRES://db.line/factory", LocationKind::PostgresServer, "postgres://db.line/factory"},
        {"host=db.line user=station password=Pw77 dbname=factory", LocationKind::PostgresServer,
         "host=db.line user=station password=Pw77 dbname=factory"},
        {" host = db.line password='a b' ", LocationKind::PostgresServer,
         "host = db.line password='a b'"},
        {"mysql://raz:s3cret@db.line/factory", LocationKind::Refused, ""},
        {"file:factory.db?mode=rwc", LocationKind::Refused, ""},
        {"raz:s3cret@db.line/factory", LocationKind::Refused, ""},
        {"postgresql:/db.line/factory", LocationKind::Refused, ""},
        {"/data/a\x01.db", LocationKind::Refused, ""},
        {"user station password Pw77", LocationKind::SqliteFile, "user station password Pw77"},
        {"=Pw77", LocationKind::Refused, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const factory::StoreLocation read =
            factory::ReadStoreLocation(c.setting, "/station/factory.db");
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.refusal.empty(), c.kind != LocationKind::Refused);
        EXPECT_EQ(read.refusal.find("s3cret"), std::string::npos);
    }
}

// A keyword string used to become a new SQLite file in the station's folder, named after its
// password, and the upload said it succeeded.
TEST(StoreLocationTest, AConnectionStringNeverBecomesAFile) {
    const std::filesystem::path station = testsupport::TempPath("station");
    std::filesystem::create_directories(station);
    std::filesystem::current_path(station);
    for (const char* setting : {
             "host=127.0.0.1 port=1 user=station password=Pw77 dbname=factory",
             " PostgreSQL://station:Pw77@127.0.0.1:1/factory",
             "station:Pw77@127.0.0.1:1/factory",
             "sqlite://factory.db",
         }) {
        SCOPED_TRACE(setting);
        const factory::OpenedService opened =
            factory::OpenFactoryService(setting, station.string());
        const std::string error = opened.service
                                      ? opened.service->GetFinalTuningParameters("9120250101").error
                                      : opened.error;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("SQLite"), std::string::npos) << error;
        EXPECT_EQ(error.find("Pw77"), std::string::npos) << error;
        EXPECT_TRUE(std::filesystem::is_empty(station));
    }
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(station);
}

}  // namespace
