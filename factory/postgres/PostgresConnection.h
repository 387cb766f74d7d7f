#pragma once
// One connection to the factory database's PostgreSQL server for one call, and its statements:
// parameters sent apart from the statement text (text in UTF-8, bytes as binary bytea, so no
// encoding conversion touches them), results read in binary form (a text column's bytes as
// they are, a bytea column's bytes).

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "factory/service/FactoryService.h"

namespace factory {

// A statement parameter: text, or bytes sent as bytea.
struct SqlParameter {
    const void* data;
    std::size_t size;
    bool bytea;
};

inline SqlParameter TextParameter(const std::string& text) {
    return {text.data(), text.size(), false};
}
inline SqlParameter BytesParameter(const void* data, std::size_t size) {
    return {data, size, true};
}

class PostgresConnection {
  public:
    // Connects to `uri` (a URI or the keyword form) with the time-outs of PostgresFactoryStore;
    // a string whose password libpq would misread is refused without connecting.
    explicit PostgresConnection(const std::string& uri);

    // The rows of `sql` run with `parameters`; null on failure (then error() says why).
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
    Result Run(const char* sql, const std::vector<SqlParameter>& parameters);
    // Runs statements that take no parameters (the schema); false on failure.
    bool RunScript(const char* sql);

    const std::string& error() const { return error_; }
    // Fails the connection with `reason` (the first failure is the one kept).
    void Refuse(const std::string& reason) { Fail("refused", reason); }

    static std::string Text(const PGresult* result, int row, int column);
    static Bytes Binary(const PGresult* result, int row, int column);

  private:
    bool Accept(const PGresult* result);
    void Fail(const std::string& what, const std::string& reason);

    std::string uri_;
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
    std::string error_;
};

// The value of a call, or the connection's error.
template <class T>
StoreResult<T> Answer(const PostgresConnection& connection, T value) {
    if (!connection.error().empty()) return {T{}, connection.error()};
    return {std::move(value), {}};
}

}  // namespace factory
