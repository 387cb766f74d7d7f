#pragma once
// What the settings' `factorydb` (and the admin tool's --db) names: a SQLite file, a
// PostgreSQL server, or nothing this tool can use. The value is read strictly, so that a
// connection string with a slip in it never becomes a new database file (whose name would hold
// its password) and no refusal repeats the value.

#include <string>
#include <string_view>

namespace factory {

enum class LocationKind { SqliteFile, PostgresServer, Refused };

struct StoreLocation {
    LocationKind kind = LocationKind::Refused;
    // The file path (UTF-8) or the connection string as libpq is to get it; empty when refused.
    std::string text;
    std::string refusal;  // why, when refused; never quotes the value
};

// `setting` trimmed of surrounding white space, then:
// - empty: the file `defaultFile`;
// - "postgresql://" or "postgres://" in any case: a connection URI (the scheme written in lower
//   case, as libpq expects it);
// - "keyword=value ...", libpq's other form (its first word a keyword followed by "="): a
//   connection string as it stands;
// - a file path: anything else without control characters, without "=", without a URI scheme
//   ("mysql:", "file:"; a drive letter is none) and not shaped like "user:password@host";
// - refused otherwise.
StoreLocation ReadStoreLocation(std::string_view setting, const std::string& defaultFile);

}  // namespace factory
