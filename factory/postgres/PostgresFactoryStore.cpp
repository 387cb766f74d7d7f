/*
 * Carries out the factory store's calls as SQL over upload records, upgrade images, tuning texts
 * and unit events. Each method opens its own PostgresConnection from uri_, the only state the
 * calls share, and ends in Answer. Statement results are mostly not checked on the way: the
 * connection keeps its first error, and Answer hands that back in place of the value. Writes that
 * must land together, a batch of events or an image with its history, run between BEGIN and
 * COMMIT.
 */
#include "factory/postgres/PostgresFactoryStore.h"

#include <cstring>
#include <utility>

#include "factory/postgres/PostgresConnection.h"
#include "factory/postgres/PostgresSchema.h"
#include "factory/service/Sha256.h"
#include "factory/service/UploadCollision.h"

namespace factory {
namespace {

// Adds one event row through the caller's connection, so inside BEGIN it belongs to the caller's
// transaction. The result is dropped here; a failure stays in the connection's error, which the
// calling method reports through Answer.
void InsertEvent(PostgresConnection& connection, const UnitEvent& event) {
    connection.Run(
        "INSERT INTO unit_events (device_number, event_time, station, employee_number, step, "
        "outcome, detail) VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {TextParameter(event.deviceNumber), TextParameter(event.time), TextParameter(event.station),
         TextParameter(event.employeeNumber), TextParameter(event.step),
         TextParameter(event.outcome), TextParameter(event.detail)});
}

// The record stored for `upload`'s device number, when it is another unit's: the collision is
// kept as an event.
UploadOutcome CompareWithStored(PostgresConnection& connection, const ParameterUpload& upload) {
    // Reached only after the insert met an existing row for this device number. The upload time
    // and station are fetched along with the record because the collision event needs them.
    const auto rows = connection.Run(
        "SELECT record, upload_time, station FROM uploaded_records WHERE device_number = $1",
        {TextParameter(upload.deviceNumber)});
    // When the query itself failed, the outcome returned here never reaches the caller, since
    // Answer returns the connection's error instead.
    if (!rows || PQntuples(rows.get()) != 1) return UploadOutcome::StoredBefore;
    // The same unit uploading again is no collision: nothing is written and the first upload's row
    // stays as it was.
    if (SameUnitRecord(PostgresConnection::Text(rows.get(), 0, 0), upload.record)) {
        return UploadOutcome::StoredBefore;
    }
    // Only the two columns selected above are filled in; the other members of `held` keep their
    // defaults.
    StoredRecord held;
    held.uploadTime = PostgresConnection::Text(rows.get(), 0, 1);
    held.station = PostgresConnection::Text(rows.get(), 0, 2);
    // The event is the only trace of the refused upload, as the stored row is not overwritten. If
    // this insert fails, the caller gets the error and not Collision.
    InsertEvent(connection, CollisionEvent(upload, held));
    return UploadOutcome::Collision;
}

}  // namespace

// Lets the database decide who comes first: the insert is tried at once, and the unique
// device_number turns a second one into no row and no error. A SELECT before the insert would let
// two stations both find nothing and both go on to insert.
StoreResult<UploadOutcome> PostgresFactoryStore::UploadParameters(const ParameterUpload& upload) {
    PostgresConnection connection(uri_);
    const auto inserted = connection.Run(
        "INSERT INTO uploaded_records (device_number, record, upload_time, employee_number, "
        "station, boot_version, hardware_version, module_version, tool_build, verdicts) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT (device_number) DO NOTHING",
        {TextParameter(upload.deviceNumber),
         BytesParameter(upload.record.data(), upload.record.size()),
         TextParameter(upload.uploadTime), TextParameter(upload.employeeNumber),
         TextParameter(upload.station), TextParameter(upload.bootVersion),
         TextParameter(upload.hardwareVersion), TextParameter(upload.moduleVersion),
         TextParameter(upload.toolBuild), TextParameter(upload.verdicts)});
    // PQcmdTuples gives the affected row count as text: "1" when the row went in, "0" when ON
    // CONFLICT skipped it because the device number is already there.
    const bool stored = inserted && std::strcmp(PQcmdTuples(inserted.get()), "1") == 0;
    // The comparison runs only for a skipped insert. After a failed one StoredNow is a mere
    // placeholder, because Answer sees the error and drops it.
    const UploadOutcome outcome =
        stored || !inserted ? UploadOutcome::StoredNow : CompareWithStored(connection, upload);
    return Answer(connection, outcome);
}

// An empty optional without an error means the store answered and has no image of that name; a
// failed query gives the error instead.
StoreResult<std::optional<Bytes>> PostgresFactoryStore::GetUpgradeImage(const std::string& name) {
    PostgresConnection connection(uri_);
    const auto rows =
        connection.Run("SELECT image FROM upgrade_images WHERE name = $1", {TextParameter(name)});
    std::optional<Bytes> image;
    // `name` is the table's primary key, so the query yields one row or none.
    if (rows && PQntuples(rows.get()) == 1) image = PostgresConnection::Binary(rows.get(), 0, 0);
    return Answer(connection, std::move(image));
}

// Tells a missing text from a failed query in the same way as GetUpgradeImage: empty optional
// against error.
StoreResult<std::optional<std::string>> PostgresFactoryStore::GetFinalTuningParameters(
    const std::string& deviceNumber) {
    PostgresConnection connection(uri_);
    const auto rows = connection.Run("SELECT line_text FROM final_tuning WHERE device_number = $1",
                                     {TextParameter(deviceNumber)});
    std::optional<std::string> text;
    if (rows && PQntuples(rows.get()) == 1) text = PostgresConnection::Text(rows.get(), 0, 0);
    return Answer(connection, std::move(text));
}

// Stores the events as one unit. When the server rejects an insert, PostgreSQL marks the
// transaction as aborted and its COMMIT then rolls back, so no part of the batch remains. An empty
// list commits an empty transaction and succeeds.
StoreResult<bool> PostgresFactoryStore::AddEvents(const std::vector<UnitEvent>& events) {
    PostgresConnection connection(uri_);
    connection.RunScript("BEGIN");
    for (const UnitEvent& event : events) InsertEvent(connection, event);
    connection.RunScript("COMMIT");
    return Answer(connection, true);
}

// On failure the report may be half filled; Answer then returns an empty one with the error.
StoreResult<SchemaReport> PostgresFactoryStore::Initialise() {
    PostgresConnection connection(uri_);
    SchemaReport report = UpgradePostgresSchema(connection);
    return Answer(connection, std::move(report));
}

// The image it replaces moves to the history first; the same bytes again replace nothing.
StoreResult<bool> PostgresFactoryStore::PutUpgradeImage(const std::string& name,
                                                        const Bytes& image) {
    // Hashed before connecting, so the connection and transaction are not held open during the
    // work. The hash also decides below whether the stored image differs.
    const std::string sha256 = Sha256Hex(image);
    PostgresConnection connection(uri_);
    connection.RunScript("BEGIN");
    // Has to run before the upsert, which overwrites the row this copies. It selects nothing for a
    // new name or an equal hash, so neither adds a history row.
    connection.Run(
        "INSERT INTO image_history (name, image, sha256, added_at) "
        "SELECT name, image, sha256, added_at FROM upgrade_images WHERE name = $1 AND sha256 <> $2",
        {TextParameter(name), TextParameter(sha256)});
    // added_at is set by hand on the update path, because a column default applies only to
    // inserted rows.
    connection.Run(
        "INSERT INTO upgrade_images (name, image, sha256) VALUES ($1, $2, $3) ON CONFLICT (name) "
        "DO UPDATE SET image = excluded.image, sha256 = excluded.sha256, added_at = now()",
        {TextParameter(name), BytesParameter(image.data(), image.size()), TextParameter(sha256)});
    connection.RunScript("COMMIT");
    return Answer(connection, true);
}

// Lists the versions of an image from oldest to newest, with the one now in use last.
StoreResult<std::vector<ImageVersion>> PostgresFactoryStore::ImageHistory(const std::string& name) {
    PostgresConnection connection(uri_);
    // The current image has no history id, so it gets the largest BIGINT as its sort key and comes
    // after every history row. Size and time are turned into text in the query because results
    // arrive in binary form and are read here with Text.
    const auto rows = connection.Run(
        "SELECT sha256, octet_length(image)::text, "
        "to_char(added_at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), current FROM ("
        " SELECT id AS k, sha256, image, added_at, 'no' AS current FROM image_history"
        " WHERE name = $1 UNION ALL"
        " SELECT 9223372036854775807, sha256, image, added_at, 'yes' FROM upgrade_images"
        " WHERE name = $1) AS versions ORDER BY k",
        {TextParameter(name)});
    std::vector<ImageVersion> versions;
    // Testing `rows` first makes a failed query skip the loop, leaving an empty list for Answer to
    // replace with the error.
    for (int row = 0; rows && row < PQntuples(rows.get()); ++row) {
        const auto column = [&](int c) { return PostgresConnection::Text(rows.get(), row, c); };
        // The size comes as decimal digits, so "2048" becomes 2048; "yes" marks the row taken from
        // upgrade_images.
        versions.push_back({column(0), std::stoul(column(1)), column(2), column(3) == "yes"});
    }
    return Answer(connection, std::move(versions));
}

StoreResult<std::vector<UnitEvent>> PostgresFactoryStore::Events(const EventFilter& filter) {
    PostgresConnection connection(uri_);
    // An empty filter member switches its condition off, so two empty ones return the whole table.
    // event_time is a TEXT column and `since` is compared as text, so it must be written in the
    // same format as the stored times. Ordering by id gives the order of insertion.
    const auto rows = connection.Run(
        "SELECT device_number, event_time, station, employee_number, step, outcome, detail "
        "FROM unit_events WHERE ($1 = '' OR device_number = $1) AND ($2 = '' OR event_time >= $2) "
        "ORDER BY id",
        {TextParameter(filter.deviceNumber), TextParameter(filter.since)});
    std::vector<UnitEvent> events;
    for (int row = 0; rows && row < PQntuples(rows.get()); ++row) {
        const auto column = [&](int c) { return PostgresConnection::Text(rows.get(), row, c); };
        // Filled by position: the SELECT list and UnitEvent's members must stay in the same order.
        events.push_back(
            {column(0), column(1), column(2), column(3), column(4), column(5), column(6)});
    }
    return Answer(connection, std::move(events));
}

// Keeps one text per device number; a second call replaces the first text and leaves no history.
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
    // `record` is a BYTEA column but is read with Text like the others, which works because the
    // binary result form delivers its bytes unchanged.
    const auto rows = connection.Run(
        "SELECT device_number, employee_number, upload_time, station, record, boot_version, "
        "hardware_version, module_version, tool_build, verdicts FROM uploaded_records ORDER BY id",
        {});
    std::vector<StoredRecord> records;
    for (int row = 0; rows && row < PQntuples(rows.get()); ++row) {
        const auto column = [&](int c) { return PostgresConnection::Text(rows.get(), row, c); };
        // All ten values are strings placed by position, so swapping two columns in the SELECT
        // would still compile and put them in the wrong members.
        records.push_back({column(0), column(1), column(2), column(3), column(4), column(5),
                           column(6), column(7), column(8), column(9)});
    }
    return Answer(connection, std::move(records));
}

}  // namespace factory
