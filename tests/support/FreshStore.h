#pragma once
// An empty factory database of either kind for one test: a SQLite file of the test's own, or a
// database of its own on the test PostgreSQL server. A test that gets no location skips (fails
// under CI=true) with the reason.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TempPath.h"
#include "tests/support/TestPostgres.h"

namespace testsupport {

enum class StoreKind { Sqlite, Postgres };

inline std::string StoreKindName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

inline void PrintTo(StoreKind kind, std::ostream* out) {
    *out << StoreKindName(kind);
}

// The kinds of store this build has: SQLite, and PostgreSQL where libpq is there.
std::vector<StoreKind> BuiltStoreKinds();

class FreshStore {
  public:
    explicit FreshStore(StoreKind kind) : kind_(kind) {
        if (kind == StoreKind::Sqlite) location_ = sqliteFile_.string();
        if (kind == StoreKind::Postgres) location_ = postgres_.emplace().uri();
    }
    ~FreshStore() { std::filesystem::remove(sqliteFile_); }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    // The location for the opener; nothing when the test server is missing.
    const std::optional<std::string>& location() const { return location_; }
    std::string missing() const { return postgres_ ? postgres_->missing() : std::string(); }

    // A location of the same kind that cannot be reached: a file in a directory that does not
    // exist, a server port nobody listens on (with a password that must never show).
    std::string Unreachable() const {
        if (kind_ == StoreKind::Postgres) return "postgresql://raz:s3cret@127.0.0.1:1/factory";
        return (sqliteFile_.parent_path() / "no such directory" / "factory.db").string();
    }

  private:
    StoreKind kind_;
    std::filesystem::path sqliteFile_ = TempPath("factory.db");
    std::optional<PostgresTestDatabase> postgres_;
    std::optional<std::string> location_;
};

}  // namespace testsupport
