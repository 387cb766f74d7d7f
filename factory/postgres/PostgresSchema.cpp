/*
 * Brings a factory database from an empty or older state to kSchemaVersion inside one transaction.
 * UpgradePostgresSchema takes a lock, reads the stored version, notes which tables are missing,
 * creates them, adds later columns to older tables, fills in image hashes and writes the version
 * last. The helpers share the caller's connection and so its transaction, and a failure in any of
 * them shows up in that connection's error.
 */
#include "factory/postgres/PostgresSchema.h"

#include <string>

#include "factory/service/Sha256.h"
#include "factory/service/StoreSchema.h"

namespace factory {
namespace {

// The tables of kSchemaVersion, in the order of kStoreTables; the same as the SQLite store's.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS upgrade_images ("
    "  name TEXT PRIMARY KEY,"
    "  image BYTEA NOT NULL,"
    "  added_at TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  sha256 TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS final_tuning ("
    "  device_number TEXT PRIMARY KEY,"
    "  line_text TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS uploaded_records ("
    "  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    "  device_number TEXT NOT NULL UNIQUE,"
    "  record BYTEA NOT NULL,"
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
    "  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  image BYTEA NOT NULL,"
    "  sha256 TEXT NOT NULL,"
    "  added_at TIMESTAMPTZ NOT NULL);"
    "CREATE TABLE IF NOT EXISTS unit_events ("
    "  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    "  device_number TEXT NOT NULL,"
    "  event_time TEXT NOT NULL,"
    "  station TEXT NOT NULL,"
    "  employee_number TEXT NOT NULL,"
    "  step TEXT NOT NULL,"
    "  outcome TEXT NOT NULL,"
    "  detail TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS unit_events_device ON unit_events (device_number);";

// to_regclass gives NULL for an unknown table where a direct query would raise an error and abort
// the transaction. False can also mean that the lookup failed, which only the connection's error
// tells.
bool TableExists(PostgresConnection& connection, const std::string& table) {
    const auto found =
        connection.Run("SELECT 1 WHERE to_regclass($1) IS NOT NULL", {TextParameter(table)});
    return found && PQntuples(found.get()) == 1;
}

// 0 for an empty database, 1 for tables without a version (the first schema).
int StoredVersion(PostgresConnection& connection) {
    // Looked up first, because a database with a version table has others of kStoreTables too and
    // would otherwise be taken for version 1.
    if (TableExists(connection, "schema_version")) {
        // max() yields one row even for an empty table, and coalesce makes its NULL a 0, so row 0
        // can be read and parsed. The cast to text is needed because an integer would arrive in
        // binary form.
        const auto version =
            connection.Run("SELECT coalesce(max(version), 0)::text FROM schema_version", {});
        return version ? std::stoi(PostgresConnection::Text(version.get(), 0, 0)) : 0;
    }
    for (const char* table : kStoreTables) {
        if (TableExists(connection, table)) return 1;
    }
    return 0;
}

// Gives a hash to images whose sha256 is still the column default ''. PutUpgradeImage compares
// this column to tell whether an image changed, and image_history takes it over. Rows already
// hashed are not selected, so a repeated run changes nothing.
void HashImages(PostgresConnection& connection) {
    const auto unhashed =
        connection.Run("SELECT name, image FROM upgrade_images WHERE sha256 = ''", {});
    for (int row = 0; unhashed && row < PQntuples(unhashed.get()); ++row) {
        const std::string name = PostgresConnection::Text(unhashed.get(), row, 0);
        const std::string sha256 = Sha256Hex(PostgresConnection::Binary(unhashed.get(), row, 1));
        connection.Run("UPDATE upgrade_images SET sha256 = $1 WHERE name = $2",
                       {TextParameter(sha256), TextParameter(name)});
    }
}

}  // namespace

// Stations that run it at once wait for each other (the lock), so none fails on a table another
// one is creating. A failure leaves the transaction open, and the connection's end rolls it
// back.
SchemaReport UpgradePostgresSchema(PostgresConnection& connection) {
    SchemaReport report;
    // The advisory lock belongs to the transaction and is released when that ends, by commit or
    // rollback. It must come before the version is read, or two runs could both act on the same
    // old state.
    if (!connection.RunScript("BEGIN; SELECT pg_advisory_xact_lock(6100);")) return report;
    report.previousVersion = StoredVersion(connection);
    // Refused before any table is touched. An equal version goes on through the steps below, which
    // then find nothing left to create or add.
    if (report.previousVersion > kSchemaVersion) {
        connection.Refuse("the store's schema version " + std::to_string(report.previousVersion) +
                          " is newer than this program's " + std::to_string(kSchemaVersion));
        return report;
    }
    // Has to come before kSchema runs, since afterwards every table exists and none would be
    // listed as created.
    for (const char* table : kStoreTables) {
        if (connection.error().empty() && !TableExists(connection, table)) {
            report.created.push_back(table);
        }
    }
    connection.RunScript(kSchema);
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so columns of later versions
    // are added here. The default '' lets NOT NULL hold for the rows already present. Table and
    // column names cannot be sent as statement parameters, hence the joined text.
    for (const AddedColumn& added : kAddedColumns) {
        connection.RunScript((std::string("ALTER TABLE ") + added.table +
                              " ADD COLUMN IF NOT EXISTS " + added.column +
                              " TEXT NOT NULL DEFAULT ''")
                                 .c_str());
    }
    // Follows the ALTER statements because it reads and writes the sha256 column, which an older
    // table may only have gained there.
    HashImages(connection);
    // Deleting first leaves a single version row however often this runs. COMMIT comes last, so
    // other connections see the new version together with the tables it describes.
    connection.RunScript(("DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                          std::to_string(kSchemaVersion) + "); COMMIT;")
                             .c_str());
    return report;
}

}  // namespace factory
