#pragma once
// The test PostgreSQL server that scripts/test starts: its URI is in RAZ6100_TEST_POSTGRES
// ("postgresql://USER@127.0.0.1:PORT/DBNAME"). A test that needs it skips without it, except
// under CI=true, where a missing server fails the test:
//
//     testsupport::PostgresTestDatabase database;
//     if (!database.uri()) {
//         if (testsupport::RunningInCi()) FAIL() << database.missing();
//         GTEST_SKIP() << database.missing();
//     }

#include <optional>
#include <string>

namespace testsupport {

bool RunningInCi();

// A database of its own on the test server for one test, so that tests can run side by side;
// dropped at the end.
class PostgresTestDatabase {
  public:
    PostgresTestDatabase();
    ~PostgresTestDatabase();
    PostgresTestDatabase(const PostgresTestDatabase&) = delete;
    PostgresTestDatabase& operator=(const PostgresTestDatabase&) = delete;

    // The database's URI; nothing when there is no server (then missing() says why).
    const std::optional<std::string>& uri() const { return uri_; }
    const std::string& missing() const { return missing_; }

  private:
    std::string server_;
    std::string name_;
    std::optional<std::string> uri_;
    std::string missing_;
};

}  // namespace testsupport
