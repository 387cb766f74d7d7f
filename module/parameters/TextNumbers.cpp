/*
 * Reads numbers from the start of a text and ignores what follows them, writes decimals, and cuts
 * a text into three. Malformed input raises no error: a missing number is 0 and a missing part is
 * empty, so callers that care must check the text themselves.
 */
#include "module/parameters/TextNumbers.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace module {
namespace {

std::size_t SkipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    return i;
}

// The cast is needed for bytes above 0x7F, as in Chinese text: isdigit is undefined for negative
// values.
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::int64_t LeadingInteger64(std::string_view text) {
    std::size_t i = SkipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, so the product cannot overflow. Once at the maximum, the value
        // stays there for all further digits.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    // The lowest result is the negated maximum, so the negation cannot overflow.
    return negative ? -value : value;
}

double LeadingDecimal(std::string_view text) {
    std::size_t i = SkipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && IsDigit(text[end])) ++end;
    }
    double value = 0.0;
    // from_chars accepts neither leading space nor '+', hence the scan above. Exponents are left
    // out: "1e3" gives 1. For an empty range or a lone point it fails and leaves the value at 0.
    std::from_chars(text.data() + i, text.data() + end, value, std::chars_format::fixed);
    return negative ? -value : value;
}

std::string FixedDecimals(double value, int decimals) {
    // Wide enough for any double in fixed notation with the decimals asked for here.
    char buffer[400];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return {};
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return {std::begin(buffer), result.ptr};
}

std::array<std::string_view, 3> SplitThree(std::string_view text, char separator) {
    std::array<std::string_view, 3> parts{};
    for (std::size_t part = 0; part < 2; ++part) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            parts[part] = text;
            return parts;
        }
        parts[part] = text.substr(0, at);
        text.remove_prefix(at + 1);
    }
    parts[2] = text;
    return parts;
}

}  // namespace module
