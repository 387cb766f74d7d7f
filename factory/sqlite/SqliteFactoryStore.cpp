/*
 * Keeps records, images, tuning texts and events in one SQLite file. Each method opens its own
 * connection, binds and steps its statements, and ends in Answer, which gives the connection's
 * error in place of the value if there is one. The connection keeps the first error, and a
 * statement prepared after it never runs, so the methods seldom test single steps. Where several
 * writes belong together they run between BEGIN IMMEDIATE and Finish, which commits or rolls back
 * by that same error.
 */
#include "factory/sqlite/SqliteFactoryStore.h"

#include <utility>

#include "factory/service/Sha256.h"
#include "factory/service/UploadCollision.h"
#include "factory/sqlite/SqliteConnection.h"

namespace factory {
namespace {

// Opens no transaction of its own: the event stands or falls with the caller's. The Text calls
// bind by position and must keep the order of the column list.
void InsertEvent(SqliteConnection& connection, const UnitEvent& event) {
    SqliteStatement insert(connection,
                           "INSERT INTO unit_events (device_number, event_time, station, "
                           "employee_number, step, outcome, detail) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.Text(event.deviceNumber)
        .Text(event.time)
        .Text(event.station)
        .Text(event.employeeNumber)
        .Text(event.step)
        .Text(event.outcome)
        .Text(event.detail);
    insert.Step();
}

// The record stored for `upload`'s device number, when it is another unit's: the collision is
// kept as an event.
UploadOutcome CompareWithStored(SqliteConnection& connection, const ParameterUpload& upload) {
    SqliteStatement select(connection,
                           "SELECT record, upload_time, station FROM uploaded_records "
                           "WHERE device_number = ?");
    select.Text(upload.deviceNumber);
    // After a conflict the row is there, so no row means that a step failed. The outcome is then a
    // mere filler, which Answer replaces with the error.
    if (!select.Step()) return UploadOutcome::StoredBefore;
    // The headers are left out, so the same unit sent again at a later time is StoredBefore and
    // its first row stays as it was.
    if (SameUnitRecord(select.ColumnText(0), upload.record)) return UploadOutcome::StoredBefore;
    // Only the two fields that CollisionEvent reads are filled.
    StoredRecord held;
    held.uploadTime = select.ColumnText(1);
    held.station = select.ColumnText(2);
    InsertEvent(connection, CollisionEvent(upload, held));
    return UploadOutcome::Collision;
}

}  // namespace

StoreResult<UploadOutcome> SqliteFactoryStore::UploadParameters(const ParameterUpload& upload) {
    SqliteConnection connection(path_);
    // Takes the write lock at once, so no other connection can change the row between the insert
    // and the comparison. It also fails when opening the file did, which covers both cases.
    if (!connection.Execute("BEGIN IMMEDIATE")) return {{}, connection.error()};
    SqliteStatement insert(connection,
                           "INSERT INTO uploaded_records (device_number, record, upload_time, "
                           "employee_number, station, boot_version, hardware_version, "
                           "module_version, tool_build, verdicts) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT (device_number) DO NOTHING");
    // The record is bound as a blob because its code page 936 bytes are not valid SQLite text.
    insert.Text(upload.deviceNumber)
        .Blob(upload.record.data(), upload.record.size())
        .Text(upload.uploadTime)
        .Text(upload.employeeNumber)
        .Text(upload.station)
        .Text(upload.bootVersion)
        .Text(upload.hardwareVersion)
        .Text(upload.moduleVersion)
        .Text(upload.toolBuild)
        .Text(upload.verdicts);
    insert.Step();
    // The count is 1 for a new row and 0 when the conflict clause skipped it. It must be read
    // before a collision event is inserted, which would set it again.
    const bool stored = connection.error().empty() && sqlite3_changes(connection.db()) == 1;
    const UploadOutcome outcome =
        stored ? UploadOutcome::StoredNow : CompareWithStored(connection, upload);
    // A collision is committed as well, as its event has to stay. Finish comes before Answer so
    // that a failed commit is reported.
    connection.Finish();
    return Answer(connection, outcome);
}

StoreResult<std::optional<Bytes>> SqliteFactoryStore::GetUpgradeImage(const std::string& name) {
    SqliteConnection connection(path_);
    SqliteStatement select(connection, "SELECT image FROM upgrade_images WHERE name = ?");
    select.Text(name);
    std::optional<Bytes> image;
    // A missing name leaves the optional empty, whereas a stored image of zero bytes gives an
    // empty Bytes.
    if (select.Step()) image = select.ColumnBytes(0);
    return Answer(connection, std::move(image));
}

StoreResult<std::optional<std::string>> SqliteFactoryStore::GetFinalTuningParameters(
    const std::string& deviceNumber) {
    SqliteConnection connection(path_);
    SqliteStatement select(connection,
                           "SELECT line_text FROM final_tuning WHERE device_number = ?");
    select.Text(deviceNumber);
    std::optional<std::string> text;
    if (select.Step()) text = select.ColumnText(0);
    return Answer(connection, std::move(text));
}

StoreResult<bool> SqliteFactoryStore::AddEvents(const std::vector<UnitEvent>& events) {
    SqliteConnection connection(path_);
    if (!connection.Execute("BEGIN IMMEDIATE")) return {{}, connection.error()};
    // Once one event fails, the following ones are not written and Finish takes back those before
    // it. An empty list succeeds.
    for (const UnitEvent& event : events) InsertEvent(connection, event);
    connection.Finish();
    return Answer(connection, true);
}

StoreResult<SchemaReport> SqliteFactoryStore::Initialise() {
    // False keeps the constructor from upgrading the tables first, so the report shows the store
    // as it was found.
    SqliteConnection connection(path_, false);
    SchemaReport report = UpgradeSqliteSchema(connection);
    return Answer(connection, std::move(report));
}

// The image it replaces moves to the history first; the same bytes again replace nothing.
StoreResult<bool> SqliteFactoryStore::PutUpgradeImage(const std::string& name, const Bytes& image) {
    // Hashed before the transaction begins, so the write lock is not held meanwhile.
    const std::string sha256 = Sha256Hex(image);
    SqliteConnection connection(path_);
    if (!connection.Execute("BEGIN IMMEDIATE")) return {{}, connection.error()};
    // Must run before the upsert overwrites the row it copies. A new name selects nothing, so the
    // history gains no row.
    SqliteStatement keep(connection,
                         "INSERT INTO image_history (name, image, sha256, added_at) "
                         "SELECT name, image, sha256, added_at FROM upgrade_images "
                         "WHERE name = ? AND sha256 <> ?");
    keep.Text(name).Text(sha256);
    keep.Step();
    // added_at is set explicitly on a replacement, because an update keeps columns it does not
    // name. Putting the same bytes again therefore renews the time without adding history.
    SqliteStatement upsert(connection,
                           "INSERT INTO upgrade_images (name, image, sha256) VALUES (?, ?, ?) "
                           "ON CONFLICT (name) DO UPDATE SET image = excluded.image, "
                           "sha256 = excluded.sha256, added_at = datetime('now')");
    upsert.Text(name).Blob(image.data(), image.size()).Text(sha256);
    upsert.Step();
    connection.Finish();
    return Answer(connection, true);
}

StoreResult<std::vector<ImageVersion>> SqliteFactoryStore::ImageHistory(const std::string& name) {
    SqliteConnection connection(path_);
    // The current image gets the largest 64-bit integer as its sort key, so it follows every
    // history row. Lengths are computed in SQL, which spares copying the images out. ?1 stands in
    // both halves and is bound once.
    SqliteStatement select(connection,
                           "SELECT sha256, size, added_at, current FROM ("
                           " SELECT id AS k, sha256, length(image) AS size, added_at, 0 AS current"
                           " FROM image_history WHERE name = ?1 UNION ALL"
                           " SELECT 9223372036854775807, sha256, length(image), added_at, 1"
                           " FROM upgrade_images WHERE name = ?1) ORDER BY k");
    select.Text(name);
    std::vector<ImageVersion> versions;
    while (select.Step()) {
        versions.push_back({select.ColumnText(0), static_cast<std::size_t>(select.ColumnNumber(1)),
                            select.ColumnText(2), select.ColumnNumber(3) == 1});
    }
    return Answer(connection, std::move(versions));
}

StoreResult<std::vector<UnitEvent>> SqliteFactoryStore::Events(const EventFilter& filter) {
    SqliteConnection connection(path_);
    // An empty field switches its condition off. Times compare as text, which works as they run
    // from year to millisecond in fixed width: "2024-03-07" sorts before "2024-03-07
    // 09:05:02.000", so that whole day is included.
    SqliteStatement select(
        connection,
        "SELECT device_number, event_time, station, employee_number, step, "
        "outcome, detail FROM unit_events "
        "WHERE (?1 = '' OR device_number = ?1) AND (?2 = '' OR event_time >= ?2) "
        "ORDER BY id");
    select.Text(filter.deviceNumber).Text(filter.since);
    std::vector<UnitEvent> events;
    while (select.Step()) {
        events.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2),
                          select.ColumnText(3), select.ColumnText(4), select.ColumnText(5),
                          select.ColumnText(6)});
    }
    return Answer(connection, std::move(events));
}

StoreResult<bool> SqliteFactoryStore::SetFinalTuning(const std::string& deviceNumber,
                                                     const std::string& text) {
    SqliteConnection connection(path_);
    // A single statement commits by itself, so no transaction is opened.
    SqliteStatement upsert(
        connection,
        "INSERT INTO final_tuning (device_number, line_text) VALUES (?, ?) "
        "ON CONFLICT (device_number) DO UPDATE SET line_text = excluded.line_text");
    upsert.Text(deviceNumber).Text(text);
    upsert.Step();
    return Answer(connection, true);
}

StoreResult<std::vector<StoredRecord>> SqliteFactoryStore::Records() {
    SqliteConnection connection(path_);
    SqliteStatement select(connection,
                           "SELECT device_number, employee_number, upload_time, station, record, "
                           "boot_version, hardware_version, module_version, tool_build, verdicts "
                           "FROM uploaded_records ORDER BY id");
    std::vector<StoredRecord> records;
    while (select.Step()) {
        StoredRecord r;
        // The pointers follow the SELECT's column order: index 4 is the record, the fifth column.
        // A new column needs its place in both lists and a higher loop bound.
        std::string* columns[] = {
            &r.deviceNumber, &r.employeeNumber,  &r.uploadTime,    &r.station,   &r.record,
            &r.bootVersion,  &r.hardwareVersion, &r.moduleVersion, &r.toolBuild, &r.verdicts};
        for (int c = 0; c < 10; ++c) *columns[c] = select.ColumnText(c);
        records.push_back(std::move(r));
    }
    // If a step failed midway, Answer drops the rows read so far and returns the error alone.
    return Answer(connection, std::move(records));
}

}  // namespace factory
