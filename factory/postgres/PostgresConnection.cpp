#include "factory/postgres/PostgresConnection.h"

#include <string_view>

#include "factory/postgres/ConnectionUri.h"
#include "factory/postgres/PostgresFactoryStore.h"

namespace factory {
namespace {

constexpr Oid kTextType = 25;
constexpr Oid kByteaType = 17;
constexpr std::string_view kUndefinedTable = "42P01";
constexpr std::string_view kUndefinedColumn = "42703";
constexpr int kBinary = 1;

std::string Trimmed(const char* message) {
    std::string text = message == nullptr ? "" : message;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// "relation already exists, skipping" and the like would go to standard error.
void IgnoreNotice(void* /*context*/, const char* /*message*/) {}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& uri)
    : uri_(uri), connection_(nullptr, &PQfinish) {
    if (const std::string problem = ConnectionStringProblem(uri); !problem.empty()) {
        error_ = "PostgreSQL: " + problem;
        return;
    }
    const std::string connectTimeout = std::to_string(PostgresFactoryStore::kConnectTimeoutSeconds);
    const std::string userTimeout = std::to_string(PostgresFactoryStore::kStatementTimeoutMs);
    // The URI comes last, so that what it says itself wins over these defaults.
    const char* const keywords[] = {"connect_timeout",
                                    "client_encoding",
                                    "keepalives",
                                    "keepalives_idle",
                                    "keepalives_interval",
                                    "keepalives_count",
                                    "tcp_user_timeout",
                                    "dbname",
                                    nullptr};
    const char* const values[] = {connectTimeout.c_str(), "UTF8",      "1",    "5", "2", "2",
                                  userTimeout.c_str(),    uri.c_str(), nullptr};
    connection_.reset(PQconnectdbParams(keywords, values, 1));
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        Fail("cannot connect", Trimmed(PQerrorMessage(connection_.get())));
        return;
    }
    PQsetNoticeProcessor(connection_.get(), IgnoreNotice, nullptr);
    const std::string timeout =
        "SET statement_timeout = " + std::to_string(PostgresFactoryStore::kStatementTimeoutMs);
    RunScript(timeout.c_str());
}

PostgresConnection::Result PostgresConnection::Run(const char* sql,
                                                   const std::vector<SqlParameter>& parameters) {
    Result result(nullptr, &PQclear);
    if (!error_.empty()) return result;
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    const std::vector<int> formats(parameters.size(), kBinary);
    for (const SqlParameter& parameter : parameters) {
        types.push_back(parameter.bytea ? kByteaType : kTextType);
        values.push_back(static_cast<const char*>(parameter.data));
        lengths.push_back(static_cast<int>(parameter.size));
    }
    result.reset(PQexecParams(connection_.get(), sql, static_cast<int>(parameters.size()),
                              types.data(), values.data(), lengths.data(), formats.data(),
                              kBinary));
    if (!Accept(result.get())) result.reset();
    return result;
}

bool PostgresConnection::RunScript(const char* sql) {
    if (!error_.empty()) return false;
    const Result result(PQexec(connection_.get(), sql), &PQclear);
    return Accept(result.get());
}

bool PostgresConnection::Accept(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    if (result != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return true;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state != nullptr && state == kUndefinedTable) {
        Fail("the tables are missing", "create them with raz6100-factorydb --db URI init");
    } else if (state != nullptr && state == kUndefinedColumn) {
        Fail("the tables are older than this program",
             "upgrade them with raz6100-factorydb --db URI init");
    } else {
        Fail("request failed", Trimmed(result != nullptr ? PQresultErrorMessage(result)
                                                         : PQerrorMessage(connection_.get())));
    }
    return false;
}

void PostgresConnection::Fail(const std::string& what, const std::string& reason) {
    if (!error_.empty()) return;
    error_ = MaskPasswordIn("PostgreSQL " + uri_ + ": " + what + ": " + reason, uri_);
}

std::string PostgresConnection::Text(const PGresult* result, int row, int column) {
    return {PQgetvalue(result, row, column),
            static_cast<std::size_t>(PQgetlength(result, row, column))};
}

Bytes PostgresConnection::Binary(const PGresult* result, int row, int column) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(PQgetvalue(result, row, column));
    return Bytes(data, data + PQgetlength(result, row, column));
}

}  // namespace factory
