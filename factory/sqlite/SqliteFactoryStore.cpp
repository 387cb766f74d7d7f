#include "factory/sqlite/SqliteFactoryStore.h"

#include <sqlite3.h>

#include <utility>

namespace factory {
namespace {

constexpr const char* kSchema =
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

// One connection for one call: opened (creating the file and, unless told not to, its tables),
// closed at the end.
class Connection {
  public:
    explicit Connection(const std::string& path, bool createTables = true) : path_(path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            Fail("open");
            return;
        }
        sqlite3_busy_timeout(db_, SqliteFactoryStore::kBusyWaitMs);
        if (createTables) CreateTables();
    }
    void CreateTables() {
        if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("tables");
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }
    const std::string& error() const { return error_; }
    // Every message names the file: a store that cannot be written ("attempt to write a
    // readonly database") says which one.
    void Fail(const std::string& what) {
        if (error_.empty()) error_ = "SQLite " + path_ + ": " + what + ": " + sqlite3_errmsg(db_);
    }

  private:
    std::string path_;
    sqlite3* db_ = nullptr;
    std::string error_;
};

// A prepared statement with its parameters bound in order.
class Statement {
  public:
    Statement(Connection& connection, const char* sql) : connection_(connection) {
        if (sqlite3_prepare_v2(connection.db(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
            connection.Fail("prepare");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Text(const std::string& text) {
        Check(sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Blob(const void* data, std::size_t size) {
        Check(sqlite3_bind_blob64(statement_, ++bound_, data, size, SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is there; false at the end or on failure (then the connection says why).
    bool Step() {
        if (statement_ == nullptr) return false;
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) connection_.Fail("step");
        return false;
    }
    std::string ColumnText(int column) const {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return text == nullptr
                   ? std::string()
                   : std::string(
                         text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }
    Bytes ColumnBytes(int column) const {
        const auto* data =
            static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        return data == nullptr ? Bytes()
                               : Bytes(data, data + sqlite3_column_bytes(statement_, column));
    }

  private:
    void Check(int result) {
        if (result != SQLITE_OK) connection_.Fail("bind");
    }

    Connection& connection_;
    sqlite3_stmt* statement_ = nullptr;
    int bound_ = 0;
};

template <class T>
StoreResult<T> Answer(const Connection& connection, T value) {
    if (!connection.error().empty()) return {T{}, connection.error()};
    return {std::move(value), {}};
}

}  // namespace

StoreResult<UploadOutcome> SqliteFactoryStore::UploadParameters(const ParameterUpload& upload) {
    Connection connection(path_);
    if (!connection.error().empty()) return {{}, connection.error()};
    Statement insert(connection,
                     "INSERT INTO uploaded_records (device_number, record, upload_time, "
                     "employee_number, station) VALUES (?, ?, ?, ?, ?) "
                     "ON CONFLICT (device_number) DO NOTHING");
    insert.Text(upload.deviceNumber)
        .Blob(upload.record.data(), upload.record.size())
        .Text(upload.uploadTime)
        .Text(upload.employeeNumber)
        .Text(upload.station);
    insert.Step();
    const bool stored = sqlite3_changes(connection.db()) == 1;
    return Answer(connection, stored ? UploadOutcome::StoredNow : UploadOutcome::StoredBefore);
}

StoreResult<std::optional<Bytes>> SqliteFactoryStore::GetUpgradeImage(const std::string& name) {
    Connection connection(path_);
    if (!connection.error().empty()) return {{}, connection.error()};
    Statement select(connection, "SELECT image FROM upgrade_images WHERE name = ?");
    select.Text(name);
    std::optional<Bytes> image;
    if (select.Step()) image = select.ColumnBytes(0);
    return Answer(connection, std::move(image));
}

StoreResult<std::optional<std::string>> SqliteFactoryStore::GetFinalTuningParameters(
    const std::string& deviceNumber) {
    Connection connection(path_);
    if (!connection.error().empty()) return {{}, connection.error()};
    Statement select(connection, "SELECT line_text FROM final_tuning WHERE device_number = ?");
    select.Text(deviceNumber);
    std::optional<std::string> text;
    if (select.Step()) text = select.ColumnText(0);
    return Answer(connection, std::move(text));
}

StoreResult<std::vector<std::string>> SqliteFactoryStore::Initialise() {
    Connection connection(path_, false);
    if (!connection.error().empty()) return {{}, connection.error()};
    std::vector<std::string> missing;
    for (const char* table : kStoreTables) {
        Statement exists(connection,
                         "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.Text(table);
        if (!exists.Step()) missing.push_back(table);
    }
    connection.CreateTables();
    return Answer(connection, std::move(missing));
}

StoreResult<bool> SqliteFactoryStore::PutUpgradeImage(const std::string& name, const Bytes& image) {
    Connection connection(path_);
    if (!connection.error().empty()) return {{}, connection.error()};
    Statement upsert(connection,
                     "INSERT INTO upgrade_images (name, image) VALUES (?, ?) ON CONFLICT (name) "
                     "DO UPDATE SET image = excluded.image, added_at = datetime('now')");
    upsert.Text(name).Blob(image.data(), image.size());
    upsert.Step();
    return Answer(connection, true);
}

StoreResult<bool> SqliteFactoryStore::SetFinalTuning(const std::string& deviceNumber,
                                                     const std::string& text) {
    Connection connection(path_);
    if (!connection.error().empty()) return {{}, connection.error()};
    Statement upsert(connection,
                     "INSERT INTO final_tuning (device_number, line_text) VALUES (?, ?) "
                     "ON CONFLICT (device_number) DO UPDATE SET line_text = excluded.line_text");
    upsert.Text(deviceNumber).Text(text);
    upsert.Step();
    return Answer(connection, true);
}

StoreResult<std::vector<StoredRecord>> SqliteFactoryStore::Records() {
    Connection connection(path_);
    if (!connection.error().empty()) return {{}, connection.error()};
    Statement select(connection,
                     "SELECT device_number, employee_number, upload_time, station, record "
                     "FROM uploaded_records ORDER BY id");
    std::vector<StoredRecord> records;
    while (select.Step()) {
        records.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2),
                           select.ColumnText(3), select.ColumnText(4)});
    }
    return Answer(connection, std::move(records));
}

}  // namespace factory
