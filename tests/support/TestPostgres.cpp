#include "tests/support/TestPostgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/support/FreshStore.h"

namespace testsupport {
namespace {

constexpr const char* kServerVariable = "RAZ6100_TEST_POSTGRES";

// Runs `sql` on the server's own database; the server's message on failure.
std::string RunOnServer(const std::string& server, const std::string& sql) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(server.c_str()),
                                                                  &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK) return PQerrorMessage(connection.get());
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexec(connection.get(), sql.c_str()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) return PQresultErrorMessage(result.get());
    return {};
}

// The server's URI with its database replaced by `name` (a query parameter wins over the path).
std::string WithDatabase(const std::string& server, const std::string& name) {
    return server + (server.find('?') == std::string::npos ? "?" : "&") + "dbname=" + name;
}

}  // namespace

std::vector<StoreKind> BuiltStoreKinds() {
    return {StoreKind::Sqlite, StoreKind::Postgres};
}

PostgresTestDatabase::PostgresTestDatabase() {
    const char* server = std::getenv(kServerVariable);
    if (server == nullptr || *server == '\0') {
        missing_ = std::string("no test PostgreSQL server: ") + kServerVariable +
                   " is not set (scripts/test starts one)";
        return;
    }
    static std::atomic<int> created{0};
    server_ = server;
    name_ = "raz_test_" + std::to_string(getpid()) + "_" + std::to_string(++created);
    const std::string failure = RunOnServer(server_, "CREATE DATABASE " + name_);
    if (!failure.empty()) {
        missing_ = "the test PostgreSQL server " + server_ + " cannot be used: " + failure;
        return;
    }
    uri_ = WithDatabase(server_, name_);
}

PostgresTestDatabase::~PostgresTestDatabase() {
    if (uri_) RunOnServer(server_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

}  // namespace testsupport
