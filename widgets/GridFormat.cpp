/*
 * Formats a single number through a printf-style format string and parses numbers from text,
 * independently of the locale. Formatting finds the first conversion that suits the value, makes
 * its digits without a sign, adds sign and padding, and splices the result into the surrounding
 * text. The format is only scanned and never passed to printf, so an unsuitable or extra
 * conversion is copied as text instead of reading an argument that does not exist.
 */
#include "widgets/GridFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace widgets::Property {
namespace {

// One parsed conversion. A letter of 0 means none was found, and a precision of -1 means none was
// given.
struct Conversion {
    std::size_t start = std::string_view::npos;  // the '%'
    std::size_t end = 0;                         // one past the conversion letter
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    int precision = -1;
    char letter = 0;
};

int ReadNumber(std::string_view format, std::size_t& i) {
    int n = 0;
    // Stops once n reaches 1000, so the result is at most 9999 and cannot overflow. In "%12345d"
    // the width is read as 1234, the left-over 5 is no conversion letter, and the whole sequence
    // stays plain text. With no digits the result is 0, so "%.f" means precision 0.
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && n < 1000) {
        n = n * 10 + (format[i] - '0');
        ++i;
    }
    return n;
}

// The first conversion whose letter is in `letters`, skipping "%%".
Conversion FindConversion(std::string_view format, std::string_view letters) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        Conversion c;
        c.start = i;
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            // Together with the loop's own increment this steps over both percent signs.
            i = j;
            continue;
        }
        for (; j < format.size(); ++j) {
            const char f = format[j];
            if (f == '-')
                c.left = true;
            else if (f == '0')
                c.zero = true;
            else if (f == '+')
                c.plus = true;
            else if (f == ' ')
                c.space = true;
            else
                break;
        }
        c.width = ReadNumber(format, j);
        if (j < format.size() && format[j] == '.') {
            ++j;
            c.precision = ReadNumber(format, j);
        }
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
        // Any l or h has been skipped because the value's type is already fixed by the calling
        // function. On a mismatch the outer loop searches on, so an integer formatted with "%s %d"
        // goes into the "%d" and "%s" stays as text.
        if (j < format.size() && letters.find(format[j]) != std::string_view::npos) {
            c.letter = format[j];
            c.end = j + 1;
            return c;
        }
    }
    return {};
}

std::string Pad(const Conversion& c, std::string sign, std::string digits) {
    const std::size_t length = sign.size() + digits.size();
    const std::size_t width = static_cast<std::size_t>(c.width);
    if (length >= width) return sign + digits;
    // With width 6, sign "-" and digits "42" the fill is 3 long: the zero flag gives "-00042", the
    // left flag "-42" and three spaces, neither of them three spaces and "-42". The left flag
    // overrides the zero flag.
    const std::string fill(width - length, c.zero && !c.left ? '0' : ' ');
    if (c.left) return sign + digits + fill;
    if (c.zero) return sign + fill + digits;
    return fill + sign + digits;
}

std::string SignOf(bool negative, const Conversion& c) {
    if (negative) return "-";
    if (c.plus) return "+";
    if (c.space) return " ";
    return {};
}

// Copies the text around the conversion, turning "%%" into "%".
std::string Splice(std::string_view format, const Conversion& c, const std::string& middle) {
    std::string out;
    const auto copy = [&out](std::string_view part) {
        for (std::size_t i = 0; i < part.size(); ++i) {
            out += part[i];
            // Skips the second sign of a pair; a lone '%' is copied unchanged.
            if (part[i] == '%' && i + 1 < part.size() && part[i + 1] == '%') ++i;
        }
    };
    // Without a conversion the format's own text is the whole result and the value does not
    // appear.
    if (c.start == std::string_view::npos) {
        copy(format);
        return out;
    }
    copy(format.substr(0, c.start));
    out += middle;
    copy(format.substr(c.end));
    return out;
}

std::string IntegerDigits(const Conversion& c, std::int32_t value, bool& negative) {
    std::array<char, 40> buffer{};
    std::to_chars_result r{};
    negative = false;
    if (c.letter == 'd' || c.letter == 'i') {
        negative = value < 0;
        // The negation is done in 64 bits because 2147483648, the magnitude of the smallest 32-bit
        // value, does not fit in a signed 32-bit integer.
        const std::uint64_t magnitude =
            negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                     : static_cast<std::uint64_t>(value);
        r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    } else {
        // These letters show the value's 32 bits as unsigned: -1 gives "ffffffff" with 'x' and
        // "4294967295" with 'u'.
        const int base = c.letter == 'o' ? 8 : (c.letter == 'u' ? 10 : 16);
        r = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                          static_cast<std::uint32_t>(value), base);
    }
    std::string digits(buffer.data(), r.ptr);
    if (c.letter == 'X') {
        for (char& ch : digits) ch = static_cast<char>(ch >= 'a' && ch <= 'f' ? ch - 32 : ch);
    }
    // Precision is a minimum digit count that leaves out the sign: "%.3d" turns 7 into "007" and
    // -7 into "-007".
    if (c.precision >= 0 && digits.size() < static_cast<std::size_t>(c.precision)) {
        digits.insert(0, static_cast<std::size_t>(c.precision) - digits.size(), '0');
    }
    return digits;
}

std::string DoubleDigits(const Conversion& c, double value) {
    std::array<char, 400> buffer{};
    // The cap keeps the output within the buffer: the largest double in fixed style has 309 digits
    // before the point, which with the point and 60 decimals makes 370 characters.
    const int precision = c.precision < 0 ? 6 : std::min(c.precision, 60);
    std::chars_format style = std::chars_format::general;
    if (c.letter == 'f' || c.letter == 'F') style = std::chars_format::fixed;
    if (c.letter == 'e' || c.letter == 'E') style = std::chars_format::scientific;
    const int used = (style == std::chars_format::general && precision == 0) ? 1 : precision;
    // The absolute value is formatted because FormatDouble passes the sign to Pad separately,
    // which lets zero fill go between sign and digits.
    const auto r =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), style, used);
    if (r.ec != std::errc{}) return {};
    std::string digits(buffer.data(), r.ptr);
    if (c.letter == 'E' || c.letter == 'G') {
        for (char& ch : digits) ch = static_cast<char>(ch == 'e' ? 'E' : ch);
    }
    return digits;
}

std::size_t SkipSpaces(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    return i;
}

}  // namespace

std::string FormatInteger(std::string_view format, std::int32_t value) {
    const Conversion c = FindConversion(format, "diuxXo");
    if (c.letter == 0) return Splice(format, c, {});
    bool negative = false;
    std::string digits = IntegerDigits(c, value, negative);
    return Splice(format, c, Pad(c, SignOf(negative, c), std::move(digits)));
}

std::string FormatDouble(std::string_view format, double value) {
    const Conversion c = FindConversion(format, "fFeEgG");
    if (c.letter == 0) return Splice(format, c, {});
    // signbit also catches negative zero and values that round to zero: -0.04 with "%.1f" gives
    // "-0.0".
    return Splice(format, c, Pad(c, SignOf(std::signbit(value), c), DoubleDigits(c, value)));
}

// Accepts text only if all of it is one number, apart from surrounding blanks: " 42 " gives 42,
// while "42a", empty text and values beyond 64 bits give nullopt.
std::optional<std::int64_t> WholeInteger(std::string_view text) {
    std::size_t i = SkipSpaces(text);
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    // from_chars does not accept a leading '+', so it is removed here. The check that follows is
    // needed because "+-5" would otherwise be read as -5.
    if (i < end && text[i] == '+') {
        ++i;
        if (i < end && text[i] == '-') return std::nullopt;
    }
    std::int64_t value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + end;
    const auto r = std::from_chars(first, last, value);
    if (first == last || r.ec != std::errc{} || r.ptr != last) return std::nullopt;
    return value;
}

// Reads the number at the start and ignores what follows: "3.5abc" gives 3.5. Text with no leading
// number and values out of range give 0.0, which a caller cannot tell from a real zero.
double LeadingDouble(std::string_view text) {
    std::size_t i = SkipSpaces(text);
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return r.ec == std::errc{} ? value : 0.0;
}

}  // namespace widgets::Property
