#pragma once
// SQLite's own verdict on a store file: "ok" when the file is sound, else what SQLite found or
// why it could not look.

#include <sqlite3.h>

#include <string>

namespace testsupport {

inline std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Opened for writing, as the next user of the file opens it: a write broken off by a killed
    // process leaves a hot journal that must be rolled back before the file can be read.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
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
