#pragma once
// One connection to a station's SQLite file for one call, and its prepared statements.

#include <sqlite3.h>

#include <string>

#include "factory/service/FactoryService.h"

namespace factory {

class SqliteConnection {
  public:
    // Opens (creating) the file; with `ensureSchema`, brings its tables to kSchemaVersion.
    SqliteConnection(const std::string& path, bool ensureSchema = true);
    ~SqliteConnection() { sqlite3_close(db_); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* db() const { return db_; }
    const std::string& error() const { return error_; }
    // Every message names the file: a store that cannot be written ("attempt to write a
    // readonly database") says which one.
    void Fail(const std::string& what) {
        if (error_.empty()) error_ = "SQLite " + path_ + ": " + what + ": " + sqlite3_errmsg(db_);
    }
    void Refuse(const std::string& reason) {
        if (error_.empty()) error_ = "SQLite " + path_ + ": " + reason;
    }
    // Runs statements without parameters; false on failure.
    bool Execute(const char* sql) {
        if (!error_.empty()) return false;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        Fail("execute");
        return false;
    }
    // Ends the transaction: committed when every step went well, rolled back otherwise.
    void Finish() {
        if (error_.empty()) {
            Execute("COMMIT");
        } else {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

  private:
    std::string path_;
    sqlite3* db_ = nullptr;
    std::string error_;
};

// A prepared statement with its parameters bound in order.
class SqliteStatement {
  public:
    SqliteStatement(SqliteConnection& connection, const char* sql) : connection_(connection) {
        if (!connection.error().empty()) return;
        if (sqlite3_prepare_v2(connection.db(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
            connection.Fail("prepare");
        }
    }
    ~SqliteStatement() { sqlite3_finalize(statement_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Text(const std::string& text) {
        Check(sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    SqliteStatement& Blob(const void* data, std::size_t size) {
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
    long long ColumnNumber(int column) const { return sqlite3_column_int64(statement_, column); }

  private:
    void Check(int result) {
        if (result != SQLITE_OK) connection_.Fail("bind");
    }

    SqliteConnection& connection_;
    sqlite3_stmt* statement_ = nullptr;
    int bound_ = 0;
};

template <class T>
StoreResult<T> Answer(const SqliteConnection& connection, T value) {
    if (!connection.error().empty()) return {T{}, connection.error()};
    return {std::move(value), {}};
}

// Brings the file's tables to kSchemaVersion inside one transaction, keeping every row; what it
// found and created. A file of a later version is refused.
SchemaReport UpgradeSqliteSchema(SqliteConnection& connection);

}  // namespace factory
