#include "factory/store/StoreLocation.h"

#include <algorithm>
#include <cctype>

namespace factory {
namespace {

constexpr const char* kNeitherText =
    "the factory database setting names neither a database file nor a PostgreSQL server "
    "(postgresql://USER:PASSWORD@HOST:PORT/DATABASE, or host=HOST user=USER password=PASSWORD "
    "dbname=DATABASE)";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

bool IsKeywordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// libpq's keyword/value form: a keyword, optional spaces, "=".
bool IsKeywordForm(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsKeywordCharacter(text[at])) ++at;
    if (at == 0) return false;
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at < text.size() && text[at] == '=';
}

// A URI scheme at the start ("mysql:", "file:", a mistyped "postgresql:/"): a name of two
// characters or more before ":", so that a drive letter ("C:") is not one.
bool HasScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && colon > 1 &&
           std::isalpha(static_cast<unsigned char>(text.front())) != 0 &&
           std::all_of(text.begin(), text.begin() + static_cast<long>(colon), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' ||
                      c == '.';
           });
}

// "user:password@host" without a scheme; a drive letter's colon ("C:\") does not count.
bool LooksLikeCredentials(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return false;
    const std::size_t colon = text.find(':', 2);
    return colon < at;
}

bool IsPlausiblePath(std::string_view text) {
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    return !control && text.find('=') == std::string_view::npos && !HasScheme(text) &&
           !LooksLikeCredentials(text);
}

}  // namespace

StoreLocation ReadStoreLocation(std::string_view setting, const std::string& defaultFile) {
    const std::string_view value = Trimmed(setting);
    if (value.empty()) return {LocationKind::SqliteFile, defaultFile, {}};
    for (std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (StartsWithNoCase(value, scheme)) {
            return {LocationKind::PostgresServer,
                    std::string(scheme).append(value.substr(scheme.size())),
                    {}};
        }
    }
    if (IsKeywordForm(value)) return {LocationKind::PostgresServer, std::string(value), {}};
    if (IsPlausiblePath(value)) return {LocationKind::SqliteFile, std::string(value), {}};
    return {LocationKind::Refused, {}, kNeitherText};
}

}  // namespace factory
