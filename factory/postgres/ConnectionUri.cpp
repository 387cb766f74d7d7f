#include "factory/postgres/ConnectionUri.h"

#include <libpq-fe.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace factory {
namespace {

constexpr std::string_view kMask = "***";
constexpr const char* kUnreadableText =
    "the connection string cannot be read (in a URI write \"@\", \"/\", \":\", \"&\" and "
    "spaces of a user name or password as %40, %2F, %3A, %26 and %20; in the keyword form put a "
    "value with spaces or quotes in single quotes, with \\' for a quote)";
constexpr const char* kStrayAtText =
    "the connection URI has an \"@\" besides the one that ends its user name and password (write "
    "\"@\" and \"/\" in a user name or password as %40 and %2F)";

// A password's place in the URI text.
struct Span {
    std::size_t begin;
    std::size_t end;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" sequences decoded; a malformed one is kept as written.
std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One "keyword = value" of libpq's keyword form: the value as written (quotes included) and as
// libpq reads it (quotes removed, backslash escapes resolved).
struct KeywordValue {
    std::string keyword;
    Span written;
    std::string value;
};

// The keyword form read as libpq reads it, up to the first thing it cannot read; an unclosed
// quoted value runs to the end of the text.
std::vector<KeywordValue> KeywordValues(std::string_view text) {
    std::vector<KeywordValue> pairs;
    std::size_t at = 0;
    const auto skipSpaces = [&] {
        while (at < text.size() && IsSpace(text[at])) ++at;
    };
    for (skipSpaces(); at < text.size(); skipSpaces()) {
        const std::size_t keywordBegin = at;
        while (at < text.size() && text[at] != '=' && !IsSpace(text[at])) ++at;
        std::string keyword(text.substr(keywordBegin, at - keywordBegin));
        skipSpaces();
        if (at == text.size() || text[at] != '=') break;
        ++at;
        skipSpaces();
        const std::size_t valueBegin = at;
        const bool quoted = at < text.size() && text[at] == '\'';
        at += quoted ? 1 : 0;
        std::string value;
        while (at < text.size() && (quoted || !IsSpace(text[at]))) {
            if (quoted && text[at] == '\'') {
                ++at;
                break;
            }
            if (text[at] == '\\') ++at;
            if (at < text.size()) value += text[at++];
        }
        pairs.push_back({std::move(keyword), {valueBegin, at}, std::move(value)});
    }
    return pairs;
}

// The password libpq itself reads from `conninfo`; empty when none or when it cannot read it.
std::string LibpqPassword(std::string_view conninfo) {
    const std::string text(conninfo);
    if (text.find('\0') != std::string::npos) return {};
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.c_str(), &error);
    PQfreemem(error);
    std::string password;
    for (const PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr;
         ++option) {
        if (std::string_view(option->keyword) == "password" && option->val != nullptr) {
            password = option->val;
        }
    }
    PQconninfoFree(options);
    return password;
}

std::size_t AuthorityStart(std::string_view uri) {
    for (std::string_view scheme : {"postgresql://", "postgres://"}) {
        if (uri.starts_with(scheme)) return scheme.size();
    }
    return std::string_view::npos;
}

// Where the passwords stand, in the order of the text. libpq's reading: the user information
// ends at the first "@" before any "/"; its password follows the first ":"; the query starts at
// the first "?" after the user information; its parameters are separated by "&", and a
// keyword is percent-decoded before it is compared.
std::vector<Span> UriPasswordSpans(std::string_view uri, std::size_t start) {
    std::vector<Span> spans;
    std::size_t queryFrom = start;
    const std::size_t userEnd = uri.find_first_of("@/", start);
    if (userEnd != std::string_view::npos && uri[userEnd] == '@') {
        const std::size_t colon = uri.find(':', start);
        if (colon < userEnd) spans.push_back({colon + 1, userEnd});
        queryFrom = userEnd + 1;
    }
    std::size_t parameter = uri.find('?', queryFrom);
    while (parameter != std::string_view::npos) {
        ++parameter;
        const std::size_t end = std::min(uri.find('&', parameter), uri.size());
        const std::size_t equals = uri.find('=', parameter);
        if (equals < end &&
            PercentDecoded(uri.substr(parameter, equals - parameter)) == "password") {
            spans.push_back({equals + 1, end});
        }
        parameter = end < uri.size() ? end : std::string_view::npos;
    }
    return spans;
}

// Where the passwords stand in a URI or in a keyword/value string.
std::vector<Span> PasswordSpans(std::string_view conninfo) {
    const std::size_t start = AuthorityStart(conninfo);
    if (start != std::string_view::npos) return UriPasswordSpans(conninfo, start);
    std::vector<Span> spans;
    for (const KeywordValue& pair : KeywordValues(conninfo)) {
        if (pair.keyword == "password") spans.push_back(pair.written);
    }
    return spans;
}

// Every password of `conninfo` in each form a message may quote it: as written, as decoded,
// and as libpq reads it.
std::vector<std::string> Secrets(std::string_view conninfo) {
    std::vector<std::string> secrets{LibpqPassword(conninfo)};
    for (const Span& span : PasswordSpans(conninfo)) {
        const std::string_view written = conninfo.substr(span.begin, span.end - span.begin);
        secrets.emplace_back(written);
        secrets.push_back(PercentDecoded(written));
    }
    for (const KeywordValue& pair : KeywordValues(conninfo)) {
        if (pair.keyword == "password") secrets.push_back(pair.value);
    }
    return secrets;
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Every occurrence of any of `secrets` becomes the mask, in one pass over `text`: a mask put in
// is never searched again. (Masking one secret after another let a password such as "*" find
// the stars of the masks before it, tripling them for every further password of the URI.)
std::string MaskEach(std::string_view text, std::vector<std::string> secrets) {
    std::erase(secrets, std::string());
    std::sort(secrets.begin(), secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::string masked;
    for (std::size_t at = 0; at < text.size();) {
        const auto found = std::find_if(secrets.begin(), secrets.end(), [&](const std::string& s) {
            return text.substr(at).starts_with(s);
        });
        if (found != secrets.end()) {
            masked.append(kMask);
            at += found->size();
        } else {
            masked.push_back(text[at++]);
        }
    }
    return masked;
}

}  // namespace

std::string MaskPassword(std::string_view uri) {
    const bool keywordForm = AuthorityStart(uri) == std::string_view::npos;
    std::string masked;
    std::size_t copied = 0;
    for (const Span& span : PasswordSpans(uri)) {
        masked.append(uri.substr(copied, span.begin - copied)).append(kMask);
        // A quoted value may touch the next keyword ("password='a b'dbname=x"); the unquoted
        // mask would run into it, so a space keeps the mask a value of its own.
        if (keywordForm && span.end < uri.size() && !IsSpace(uri[span.end])) masked += ' ';
        copied = span.end;
    }
    return masked.append(uri.substr(copied));
}

std::string MaskPasswordIn(std::string message, std::string_view uri) {
    ReplaceAll(message, uri, MaskPassword(uri));
    return MaskEach(message, Secrets(uri));
}

std::string ConnectionStringProblem(std::string_view conninfo) {
    const std::string text(conninfo);
    char* error = nullptr;
    PQconninfoOption* options =
        text.find('\0') == std::string::npos ? PQconninfoParse(text.c_str(), &error) : nullptr;
    PQfreemem(error);
    if (options == nullptr) return kUnreadableText;
    PQconninfoFree(options);
    const std::size_t start = AuthorityStart(conninfo);
    if (start == std::string_view::npos) return {};
    const std::size_t userEnd = conninfo.find_first_of("@/", start);
    const bool hasUser = userEnd != std::string_view::npos && conninfo[userEnd] == '@';
    const auto ats = std::count(conninfo.begin() + static_cast<long>(start), conninfo.end(), '@');
    return ats > (hasUser ? 1 : 0) ? kStrayAtText : std::string();
}

}  // namespace factory
