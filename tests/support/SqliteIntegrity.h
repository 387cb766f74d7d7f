#pragma once
// SQLite's own verdict on a store file: "ok" when the file is sound, else what SQLite found or
// why it could not look. Opens the file read-only, so checking changes nothing.

#include <sqlite3.h>

#include <string>

namespace testsupport {

inline std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        verdict = sqlite3_step(statement) == SQLITE_ROW
                      ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                      : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

}  // namespace testsupport
