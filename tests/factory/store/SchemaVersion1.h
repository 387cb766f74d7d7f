#pragma once
// The tables as the first schema (before schema_version) created them, kept word for word, so
// that the upgrade is tested on a store exactly as stations and servers hold it today.

namespace testsupport {

constexpr const char* kSqliteSchemaVersion1 =
    "CREATE TABLE IF NOT EXISTS upgrade_images ("
    "  name TEXT PRIMARY KEY,"
    "  image BLOB NOT NULL,"
    "  added_at TEXT NOT NULL DEFAULT (datetime('now')));"
    "CREATE TABLE IF NOT EXISTS final_tuning ("
    "  device_number TEXT PRIMARY KEY,"
    "  line_text TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS uploaded_records ("
    "  id INTEGER PRIMARY KEY,"
    "  device_number TEXT NOT NULL UNIQUE,"
    "  record BLOB NOT NULL,"
    "  upload_time TEXT NOT NULL,"
    "  employee_number TEXT NOT NULL,"
    "  station TEXT NOT NULL);";

constexpr const char* kPostgresSchemaVersion1 =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(6100);"
    "CREATE TABLE IF NOT EXISTS upgrade_images ("
    "  name TEXT PRIMARY KEY,"
    "  image BYTEA NOT NULL,"
    "  added_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE TABLE IF NOT EXISTS final_tuning ("
    "  device_number TEXT PRIMARY KEY,"
    "  line_text TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS uploaded_records ("
    "  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    "  device_number TEXT NOT NULL UNIQUE,"
    "  record BYTEA NOT NULL,"
    "  upload_time TEXT NOT NULL,"
    "  employee_number TEXT NOT NULL,"
    "  station TEXT NOT NULL);"
    "COMMIT;";

// Rows as the first schema's stations and administrators wrote them (the same for both).
constexpr const char* kRowsVersion1 =
    "INSERT INTO upgrade_images (name, image) VALUES ('RAZ6100_V5006.BIN', 'abc');"
    "INSERT INTO final_tuning VALUES ('9120250101', 'soft');"
    "INSERT INTO uploaded_records (device_number, record, upload_time, employee_number, "
    "station) VALUES ('9120250101', 'r1', '2026/01/05 08:00:00', 'E001', ''),"
    "('9120250102', 'r2', '2026/01/05 09:00:00', 'E002', '');";

}  // namespace testsupport
