/*
 * Decides whether a form text fits the bytes it is written to, and words the refusal when it does
 * not. Fits sends single numbers to WholeIn and dates and times to PartsIn, which splits them and
 * uses WholeIn for each part. FirstFieldRefusal walks the table of form fields, applies Fits to
 * each text and stops at the first that fails. Nothing here changes a field or sends anything.
 */
#include "module/parameters/FieldRanges.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "module/parameters/TextNumbers.h"

namespace module {
namespace {

constexpr std::int64_t kByteMax = 255;
constexpr std::int64_t kWordMax = 65535;
// The serial number may be typed as either reading of its 32 bits, so the range runs from the
// signed minimum to the unsigned maximum.
constexpr std::int64_t kSignedMin = -2147483648LL;
constexpr std::int64_t kUnsignedMax = 4294967295LL;

std::string_view Trimmed(std::string_view s) {
    // The cast matters because isspace is undefined for negative char values, which the bytes of
    // Chinese text can be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) {
        s.remove_suffix(1);
    }
    return s;
}

// A whole decimal number from `min` to `max`; empty counts as 0.
bool WholeIn(std::string_view text, std::int64_t min, std::int64_t max) {
    std::string_view s = Trimmed(text);
    if (s.empty()) return min <= 0 && 0 <= max;
    // from_chars takes a leading minus but no plus, so the plus is removed here. A lone "+" leaves
    // nothing to parse and is refused.
    if (s.front() == '+') s.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Text left over after the digits, as in "12a" or "1 2", stops `end` short and is refused; a
    // number too large for 64 bits sets `error`.
    return error == std::errc{} && end == s.data() + s.size() && value >= min && value <= max;
}

bool PartsIn(std::string_view text, char separator, std::int64_t firstMax) {
    const auto parts = SplitThree(text, separator);
    // A fourth part would be dropped by the write.
    if (parts[2].find(separator) != std::string_view::npos) return false;
    return WholeIn(parts[0], 0, firstMax) && WholeIn(parts[1], 0, kByteMax) &&
           WholeIn(parts[2], 0, kByteMax);
}

// One row of the table. Either `field` is set, or `portField` and `port` together name a text
// inside one port's fields; the unused pointers are null.
struct FormField {
    const char* label;
    std::string app::MainFields::*field;
    std::string app::PortFields::*portField;
    app::PortFields app::MainFields::*port;
    FieldRange range;
};

// The row order is the order of checking, so it decides which of several bad fields is reported.
const FormField kFormFields[] = {
    {"软地址", &app::MainFields::softAddress, nullptr, nullptr, FieldRange::Byte},
    {"序列号", &app::MainFields::serialNumber, nullptr, nullptr, FieldRange::SerialNumber},
    {"生产日期", &app::MainFields::productionDate, nullptr, nullptr, FieldRange::Date},
    {"生产时间", &app::MainFields::productionTime, nullptr, nullptr, FieldRange::Time},
    {"串口1间隔时间", nullptr, &app::PortFields::interval, &app::MainFields::port1,
     FieldRange::Byte},
    {"串口2间隔时间", nullptr, &app::PortFields::interval, &app::MainFields::port2,
     FieldRange::Byte},
};

// The framework's own range message, after the field's label.
std::string RefusalText(const char* label, FieldRange range) {
    std::string field = "\"";
    field.append(label).append("\"：");
    switch (range) {
        case FieldRange::Byte:
            return field + "请输入一个介于 0 和 255 之间的整数。";
        case FieldRange::Word:
            return field + "请输入一个介于 0 和 65535 之间的整数。";
        case FieldRange::SerialNumber:
            return field + "请输入一个介于 -2147483648 和 4294967295 之间的整数。";
        case FieldRange::Date:
            return field + "请输入年.月.日，年介于 0 和 65535 之间，月、日介于 0 和 255 之间。";
        case FieldRange::Time:
            return field + "请输入时:分:秒，每项介于 0 和 255 之间。";
        case FieldRange::Any:
            break;
    }
    // Reached for Any with the label alone; FirstFieldRefusal does not get here, since Any accepts
    // every text.
    return field;
}

}  // namespace

bool Fits(FieldRange range, std::string_view text) {
    switch (range) {
        case FieldRange::Byte:
            return WholeIn(text, 0, kByteMax);
        case FieldRange::Word:
            return WholeIn(text, 0, kWordMax);
        case FieldRange::SerialNumber:
            return WholeIn(text, kSignedMin, kUnsignedMax);
        case FieldRange::Date:
            return PartsIn(text, '.', kWordMax);
        case FieldRange::Time:
            return PartsIn(text, ':', kByteMax);
        case FieldRange::Any:
            return true;
    }
    return false;
}

std::string RangeText(FieldRange range) {
    switch (range) {
        case FieldRange::Byte:
            return "0～255";
        case FieldRange::Word:
            return "0～65535";
        case FieldRange::SerialNumber:
            return "-2147483648～4294967295";
        case FieldRange::Date:
            return "0～65535.0～255.0～255";
        case FieldRange::Time:
            return "0～255:0～255:0～255";
        case FieldRange::Any:
            return {};
    }
    return {};
}

std::optional<std::string> FirstFieldRefusal(const app::MainFields& fields) {
    for (const FormField& f : kFormFields) {
        // For a port row, `port` first picks the port's group in the form and `portField` then
        // picks the text inside it.
        const std::string& text =
            f.field != nullptr ? fields.*f.field : fields.*f.port.*f.portField;
        if (!Fits(f.range, text)) return RefusalText(f.label, f.range);
    }
    return std::nullopt;
}

}  // namespace module
