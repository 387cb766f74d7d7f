/*
 * Turns a grid item's stored value into what the grid shows and offers: the value column's text,
 * an in-place editor's start text, a drop-down's lines and the editor style. The functions switch
 * on the item's kind and read just the ItemValue member that kind uses, so the other members carry
 * no meaning. The text functions return an empty string for an undefined item before they look at
 * its value. ListLines and CurrentLine belong together, since the second returns an index into the
 * lines of the first.
 */
#include "widgets/GridItem.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "widgets/GridFormat.h"

namespace widgets::Property {
namespace {

constexpr const char* kDefaultDate = "yyyy-MM-dd";
constexpr const char* kDefaultDateTime = "yyyy-MM-dd HH:mm:ss";
constexpr int kScreenDotsPerInch = 96;

// Pads on the left with zeros and never cuts: 7 at width 2 gives "07", while 2024 at width 2 stays
// "2024".
std::string Number(int value, std::size_t width) {
    std::string digits = FormatInteger("%d", value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

bool SameDate(const DateTimeValue& a, const DateTimeValue& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

bool SameFont(const FontValue& a, const FontValue& b) {
    return a.faceName == b.faceName && a.height == b.height && a.weight == b.weight &&
           a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut;
}

// Compares only the member the kind uses, so leftovers in the other members cannot make an item
// look changed.
bool SameValue(ItemKind kind, const ItemValue& a, const ItemValue& b) {
    switch (kind) {
        case ItemKind::Integer:
        case ItemKind::Combo:
        case ItemKind::IPAddress:
            return a.integer == b.integer;
        case ItemKind::Double:
            return a.real == b.real;
        case ItemKind::Bool:
            return a.flag == b.flag;
        case ItemKind::Date:
        case ItemKind::DateTime:
            return SameDate(a.date, b.date);
        case ItemKind::Color:
            return a.colour == b.colour;
        case ItemKind::Font:
            return SameFont(a.font, b.font);
        // Compares the pointers: two custom values are equal when they share one object, whatever
        // its text.
        case ItemKind::Custom:
            return a.custom == b.custom;
        // String, Text, File and Folder all keep their value in `text`.
        default:
            return a.text == b.text;
    }
}

std::string TextOnOneLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '?';
            // Steps over the line feed too, so a pair gives one mark: "a\r\nb" becomes "a?b".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Red comes first because it sits in the low byte: 0x0000FF gives "255; 0; 0".
std::string ColourText(Colour c) {
    return FormatInteger("%d", static_cast<int>(c & 0xFFU)) + "; " +
           FormatInteger("%d", static_cast<int>(c >> 8 & 0xFFU)) + "; " +
           FormatInteger("%d", static_cast<int>(c >> 16 & 0xFFU));
}

std::string FontText(const FontValue& f) {
    // Integer division drops the fraction: height -16 gives 12, and -13 gives 936 / 96 = 9, where
    // FontPoints returns 9.75.
    const int points = -f.height * 72 / kScreenDotsPerInch;
    return f.faceName + "; " + FormatInteger("%d", points) + "pt";
}

std::string AddressText(std::int32_t packed) {
    const auto v = static_cast<std::uint32_t>(packed);
    return FormatInteger("%d", static_cast<int>(v & 0xFFU)) + "." +
           FormatInteger("%d", static_cast<int>(v >> 8 & 0xFFU)) + "." +
           FormatInteger("%d", static_cast<int>(v >> 16 & 0xFFU)) + "." +
           FormatInteger("%d", static_cast<int>(v >> 24 & 0xFFU));
}

}  // namespace

// The undefined state is compared before the values. Two undefined states count as unchanged even
// if the values stored beneath them differ.
bool GridItem::Changed() const {
    if (undefined != initialUndefined) return true;
    return !undefined && !SameValue(kind, value, initialValue);
}

// The 64-bit parameter lets an entry such as 2147483648 be compared and refused instead of
// wrapping to a negative number first. Both ends of the range are accepted.
bool GridItem::Accepts(std::int64_t v) const {
    const std::int64_t low = range ? range->low : std::numeric_limits<std::int32_t>::min();
    const std::int64_t high = range ? range->high : std::numeric_limits<std::int32_t>::max();
    return v >= low && v <= high;
}

double FontPoints(const FontValue& font) {
    return -font.height * 72.0 / kScreenDotsPerInch;
}

// Rounding to the nearest pixel undoes the division in FontPoints: height -13 is 9.75 points, and
// 9.75 * 96 / 72 is 13 again. A size between pixels moves to the closest one, so 10 points (13.33)
// also gives -13.
int FontHeight(double points) {
    return -static_cast<int>(std::lround(points * kScreenDotsPerInch / 72.0));
}

EditorStyle StyleOf(const GridItem& item) {
    switch (item.kind) {
        case ItemKind::Custom:
            // A custom item without an object has no editor.
            return item.value.custom ? item.value.custom->Style() : EditorStyle::None;
        case ItemKind::String:
        case ItemKind::Integer:
        case ItemKind::Double:
        case ItemKind::IPAddress:
            return EditorStyle::InPlace;
        case ItemKind::Combo:
        case ItemKind::Bool:
        case ItemKind::Date:
            return EditorStyle::DropDown;
        // Text, DateTime, File, Folder, Color and Font are edited in a dialog.
        default:
            return EditorStyle::Dialog;
    }
}

std::string DisplayText(const GridItem& item, const GridTexts& texts) {
    if (item.undefined) return {};
    const ItemValue& v = item.value;
    switch (item.kind) {
        case ItemKind::Custom:
            return v.custom ? v.custom->Text() : std::string();
        case ItemKind::String:
            // For a String the first option is a suffix. EditText leaves it out, so it does not
            // become part of the edited value.
            return v.text + item.Option();
        case ItemKind::Text:
            return TextOnOneLine(v.text);
        case ItemKind::Integer:
            // Both branches become a temporary string that lives until the return expression is
            // complete, which keeps the view passed to FormatInteger valid.
            return FormatInteger(item.Option().empty() ? "%d" : item.Option(), v.integer);
        case ItemKind::Double:
            return FormatDouble(item.Option().empty() ? "%g" : item.Option(), v.real);
        case ItemKind::Combo:
            // An index outside the choices shows as empty text, for instance after the options
            // list became shorter.
            return v.integer >= 0 && static_cast<std::size_t>(v.integer) < item.options.size()
                       ? item.options[static_cast<std::size_t>(v.integer)]
                       : std::string();
        case ItemKind::Bool:
            return v.flag ? texts.trueText : texts.falseText;
        case ItemKind::Date:
            return FormatDate(v.date, item.Option().empty() ? kDefaultDate : item.Option());
        case ItemKind::DateTime:
            return FormatDate(v.date, item.Option().empty() ? kDefaultDateTime : item.Option());
        case ItemKind::File:
        case ItemKind::Folder:
            return v.text;
        case ItemKind::Color:
            return ColourText(v.colour);
        case ItemKind::Font:
            return FontText(v.font);
        case ItemKind::IPAddress:
            return AddressText(v.integer);
    }
    // The switch has no default, so compilers that check enum switches can report a kind added
    // without a case here.
    return {};
}

std::string EditText(const GridItem& item) {
    if (item.undefined) return {};
    switch (item.kind) {
        case ItemKind::String:
            return item.value.text;
        case ItemKind::Integer:
            // The plain format replaces the item's own one: with "%d ms" the column shows "5 ms"
            // but the editor starts with "5", since WholeInteger takes no text after the number.
            return FormatInteger("%d", item.value.integer);
        case ItemKind::Double:
            return FormatDouble("%g", item.value.real);
        case ItemKind::Custom:
            return item.value.custom ? item.value.custom->Text() : std::string();
        default:
            return {};
    }
}

std::vector<std::string> ListLines(const GridItem& item, const GridTexts& texts) {
    if (item.kind == ItemKind::Bool) return {texts.trueText, texts.falseText};
    if (item.kind == ItemKind::Combo) return item.options;
    return {};
}

int CurrentLine(const GridItem& item) {
    if (item.kind == ItemKind::Bool) return item.value.flag ? 0 : 1;
    if (item.kind == ItemKind::Combo && !item.undefined && item.value.integer >= 0 &&
        static_cast<std::size_t>(item.value.integer) < item.options.size()) {
        return item.value.integer;
    }
    // Also reached by an undefined Combo and by one whose index matches no choice.
    return -1;
}

std::string FormatDate(const DateTimeValue& date, const std::string& picture) {
    struct Token {
        const char* text;
        int value;
        std::size_t width;
    };
    // The first match wins, so a longer token must stand before its own prefix. With "d" ahead of
    // "dd", day 5 would print "55" instead of "05". The "hh" entry maps hours to 1-12: 0 gives 11
    // % 12 + 1 = 12, and 13 gives 24 % 12 + 1 = 1.
    const Token tokens[] = {
        {"yyyy", date.year, 4}, {"yy", date.year % 100, 2}, {"MM", date.month, 2},
        {"M", date.month, 1},   {"dd", date.day, 2},        {"d", date.day, 1},
        {"HH", date.hour, 2},   {"H", date.hour, 1},        {"hh", (date.hour + 11) % 12 + 1, 2},
        {"mm", date.minute, 2}, {"ss", date.second, 2},
    };
    std::string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        bool matched = false;
        for (const Token& t : tokens) {
            const std::string_view token(t.text);
            // Near the end of the picture compare sees a shorter piece, which simply does not
            // match a longer token.
            if (picture.compare(i, token.size(), token) == 0) {
                out += Number(t.value, t.width);
                i += token.size();
                matched = true;
                break;
            }
        }
        // Anything else is copied one character at a time, including a single "m". There is no
        // quoting, so a "d" or "M" inside a literal word is replaced as well.
        if (!matched) out += picture[i++];
    }
    return out;
}

}  // namespace widgets::Property
