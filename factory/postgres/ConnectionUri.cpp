#include "factory/postgres/ConnectionUri.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace factory {
namespace {

constexpr std::string_view kMask = "***";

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
std::vector<Span> PasswordSpans(std::string_view uri) {
    std::vector<Span> spans;
    const std::size_t start = AuthorityStart(uri);
    if (start == std::string_view::npos) return spans;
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
    std::string masked;
    std::size_t copied = 0;
    for (const Span& span : PasswordSpans(uri)) {
        masked.append(uri.substr(copied, span.begin - copied)).append(kMask);
        copied = span.end;
    }
    return masked.append(uri.substr(copied));
}

std::string MaskPasswordIn(std::string message, std::string_view uri) {
    ReplaceAll(message, uri, MaskPassword(uri));
    std::vector<std::string> secrets;
    for (const Span& span : PasswordSpans(uri)) {
        const std::string_view written = uri.substr(span.begin, span.end - span.begin);
        secrets.emplace_back(written);
        secrets.push_back(PercentDecoded(written));
    }
    return MaskEach(message, std::move(secrets));
}

}  // namespace factory
