#include <string>

#include "factory/service/Sha256.h"
#include "factory/service/StoreSchema.h"
#include "factory/sqlite/SqliteConnection.h"
#include "factory/sqlite/SqliteFactoryStore.h"

namespace factory {
namespace {

// The tables of kSchemaVersion, in the order of kStoreTables.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS upgrade_images ("
    "  name TEXT PRIMARY KEY,"
    "  image BLOB NOT NULL,"
    "  added_at TEXT NOT NULL DEFAULT (datetime('now')),"
    "  sha256 TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS final_tuning ("
    "  device_number TEXT PRIMARY KEY,"
    "  line_text TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS uploaded_records ("
    "  id INTEGER PRIMARY KEY,"
    "  device_number TEXT NOT NULL UNIQUE,"
    "  record BLOB NOT NULL,"
    "  upload_time TEXT NOT NULL,"
    "  employee_number TEXT NOT NULL,"
    "  station TEXT NOT NULL,"
    "  boot_version TEXT NOT NULL DEFAULT '',"
    "  hardware_version TEXT NOT NULL DEFAULT '',"
    "  module_version TEXT NOT NULL DEFAULT '',"
    "  tool_build TEXT NOT NULL DEFAULT '',"
    "  verdicts TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS image_history ("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  image BLOB NOT NULL,"
    "  sha256 TEXT NOT NULL,"
    "  added_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS unit_events ("
    "  id INTEGER PRIMARY KEY,"
    "  device_number TEXT NOT NULL,"
    "  event_time TEXT NOT NULL,"
    "  station TEXT NOT NULL,"
    "  employee_number TEXT NOT NULL,"
    "  step TEXT NOT NULL,"
    "  outcome TEXT NOT NULL,"
    "  detail TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS unit_events_device ON unit_events (device_number);";

bool TableExists(SqliteConnection& connection, const std::string& table) {
    SqliteStatement exists(connection,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.Text(table);
    return exists.Step();
}

bool ColumnExists(SqliteConnection& connection, const std::string& table,
                  const std::string& column) {
    SqliteStatement exists(connection, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    exists.Text(table).Text(column);
    return exists.Step();
}

// 0 for an empty file, 1 for tables without a version (the first schema).
int StoredVersion(SqliteConnection& connection) {
    if (TableExists(connection, "schema_version")) {
        SqliteStatement version(connection, "SELECT max(version) FROM schema_version");
        return version.Step() ? static_cast<int>(version.ColumnNumber(0)) : 0;
    }
    for (const char* table : kStoreTables) {
        if (TableExists(connection, table)) return 1;
    }
    return 0;
}

// Images stored before their hash was kept get it now.
void HashImages(SqliteConnection& connection) {
    SqliteStatement unhashed(connection,
                             "SELECT name, image FROM upgrade_images WHERE sha256 = ''");
    while (unhashed.Step()) {
        SqliteStatement set(connection, "UPDATE upgrade_images SET sha256 = ? WHERE name = ?");
        set.Text(Sha256Hex(unhashed.ColumnBytes(1))).Text(unhashed.ColumnText(0));
        set.Step();
    }
}

}  // namespace

SchemaReport UpgradeSqliteSchema(SqliteConnection& connection) {
    SchemaReport report;
    if (!connection.Execute("BEGIN IMMEDIATE")) return report;
    report.previousVersion = StoredVersion(connection);
    if (report.previousVersion > kSchemaVersion) {
        connection.Refuse("the store's schema version " + std::to_string(report.previousVersion) +
                          " is newer than this program's " + std::to_string(kSchemaVersion));
    }
    for (const char* table : kStoreTables) {
        if (connection.error().empty() && !TableExists(connection, table)) {
            report.created.push_back(table);
        }
    }
    connection.Execute(kSchema);
    for (const AddedColumn& added : kAddedColumns) {
        if (connection.error().empty() && !ColumnExists(connection, added.table, added.column)) {
            connection.Execute((std::string("ALTER TABLE ") + added.table + " ADD COLUMN " +
                                added.column + " TEXT NOT NULL DEFAULT ''")
                                   .c_str());
        }
    }
    HashImages(connection);
    connection.Execute(("DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                        std::to_string(kSchemaVersion) + ")")
                           .c_str());
    connection.Finish();
    return report;
}

SqliteConnection::SqliteConnection(const std::string& path, bool ensureSchema) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Fail("open");
        return;
    }
    sqlite3_busy_timeout(db_, SqliteFactoryStore::kBusyWaitMs);
    if (!ensureSchema) return;
    // A station's own file follows the program: an older one is upgraded on its first call.
    bool current = false;
    {
        SqliteStatement version(*this, "SELECT version FROM schema_version");
        current = version.Step() && version.ColumnNumber(0) == kSchemaVersion;
    }
    error_.clear();  // no version table yet: the upgrade below says what is wrong, if anything
    if (!current) UpgradeSqliteSchema(*this);
}

}  // namespace factory
