#include "factory/postgres/PostgresFactoryStore.h"

#include <cstring>
#include <utility>

#include "factory/postgres/PostgresConnection.h"

namespace factory {
namespace {

// The same tables as the SQLite store's. Stations that run Initialise at once wait for each
// other (the lock), so none fails on a table another one is creating.
constexpr const char* kSchema =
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

}  // namespace

StoreResult<UploadOutcome> PostgresFactoryStore::UploadParameters(const ParameterUpload& upload) {
    PostgresConnection connection(uri_);
    const auto inserted = connection.Run(
        "INSERT INTO uploaded_records (device_number, record, upload_time, employee_number, "
        "station) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (device_number) DO NOTHING",
        {TextParameter(upload.deviceNumber),
         BytesParameter(upload.record.data(), upload.record.size()),
         TextParameter(upload.uploadTime), TextParameter(upload.employeeNumber),
         TextParameter(upload.station)});
    const bool stored = inserted && std::strcmp(PQcmdTuples(inserted.get()), "1") == 0;
    return Answer(connection, stored ? UploadOutcome::StoredNow : UploadOutcome::StoredBefore);
}

StoreResult<std::optional<Bytes>> PostgresFactoryStore::GetUpgradeImage(const std::string& name) {
    PostgresConnection connection(uri_);
    const auto rows =
        connection.Run("SELECT image FROM upgrade_images WHERE name = $1", {TextParameter(name)});
    std::optional<Bytes> image;
    if (rows && PQntuples(rows.get()) == 1) image = PostgresConnection::Binary(rows.get(), 0, 0);
    return Answer(connection, std::move(image));
}

StoreResult<std::optional<std::string>> PostgresFactoryStore::GetFinalTuningParameters(
    const std::string& deviceNumber) {
    PostgresConnection connection(uri_);
    const auto rows = connection.Run("SELECT line_text FROM final_tuning WHERE device_number = $1",
                                     {TextParameter(deviceNumber)});
    std::optional<std::string> text;
    if (rows && PQntuples(rows.get()) == 1) text = PostgresConnection::Text(rows.get(), 0, 0);
    return Answer(connection, std::move(text));
}

StoreResult<std::vector<std::string>> PostgresFactoryStore::Initialise() {
    PostgresConnection connection(uri_);
    std::vector<std::string> missing;
    for (const char* table : kStoreTables) {
        const std::string name = table;
        const auto found =
            connection.Run("SELECT 1 WHERE to_regclass($1) IS NOT NULL", {TextParameter(name)});
        if (!found) break;
        if (PQntuples(found.get()) == 0) missing.push_back(name);
    }
    if (connection.error().empty()) connection.RunScript(kSchema);
    return Answer(connection, std::move(missing));
}

StoreResult<bool> PostgresFactoryStore::PutUpgradeImage(const std::string& name,
                                                        const Bytes& image) {
    PostgresConnection connection(uri_);
    connection.Run(
        "INSERT INTO upgrade_images (name, image) VALUES ($1, $2) ON CONFLICT (name) "
        "DO UPDATE SET image = excluded.image, added_at = now()",
        {TextParameter(name), BytesParameter(image.data(), image.size())});
    return Answer(connection, true);
}

StoreResult<bool> PostgresFactoryStore::SetFinalTuning(const std::string& deviceNumber,
                                                       const std::string& text) {
    PostgresConnection connection(uri_);
    connection.Run(
        "INSERT INTO final_tuning (device_number, line_text) VALUES ($1, $2) "
        "ON CONFLICT (device_number) DO UPDATE SET line_text = excluded.line_text",
        {TextParameter(deviceNumber), TextParameter(text)});
    return Answer(connection, true);
}

StoreResult<std::vector<StoredRecord>> PostgresFactoryStore::Records() {
    PostgresConnection connection(uri_);
    const auto rows = connection.Run(
        "SELECT device_number, employee_number, upload_time, station, record "
        "FROM uploaded_records ORDER BY id",
        {});
    std::vector<StoredRecord> records;
    for (int row = 0; rows && row < PQntuples(rows.get()); ++row) {
        const auto column = [&](int c) { return PostgresConnection::Text(rows.get(), row, c); };
        records.push_back({column(0), column(1), column(2), column(3), column(4)});
    }
    return Answer(connection, std::move(records));
}

}  // namespace factory
