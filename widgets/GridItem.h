#pragma once
// Sections and items of the property grid, and what an item shows and offers its editors.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "widgets/GridTypes.h"

namespace widgets::Property {

// The values an Integer item accepts from its editor, both ends included.
struct IntegerRange {
    std::int32_t low = 0;
    std::int32_t high = 0;
};

struct GridItem {
    int id = 0;
    ItemKind kind = ItemKind::String;
    std::string name;
    bool editable = true;
    bool undefined = false;
    ItemValue value;
    std::vector<std::string> options;  // format, suffix, filter, title or the choices
    ItemValue initialValue;            // what Changed() compares with: as added, or as last marked
    bool initialUndefined = false;
    std::optional<IntegerRange> range;  // Integer: entries outside it are refused
    std::string description;            // a line about the item (what it takes), for help texts

    // The first options entry, or empty.
    std::string Option() const { return options.empty() ? std::string() : options.front(); }
    // The value differs from the one it was added with or last marked unchanged with.
    bool Changed() const;
    // Whether an Integer item takes `value` (its range, else any 32-bit value).
    bool Accepts(std::int64_t value) const;
};

struct GridSection {
    int id = 0;
    std::string name;
    bool collapsed = false;
    std::vector<GridItem> items;
};

// The grid's texts (settings).
struct GridTexts {
    std::string trueText = "True";
    std::string falseText = "False";
    std::string dateLabel = "Date";
    std::string timeLabel = "Time";
    std::string undefinedText;
    std::string okCaption;
    std::string cancelCaption;
};

EditorStyle StyleOf(const GridItem& item);
// The right column's text; empty for an undefined item (the undefined text is shown).
// File and Folder give the whole path: the view shortens it in the middle to fit.
std::string DisplayText(const GridItem& item, const GridTexts& texts);
// What the in-place text box starts with.
std::string EditText(const GridItem& item);
// The list pop-up's lines and the line highlighted at first (-1 none).
std::vector<std::string> ListLines(const GridItem& item, const GridTexts& texts);
int CurrentLine(const GridItem& item);
// A font's size in points from its height (negative: a character height in pixels) on the
// grid's 96-dots-per-inch screen, and back; the two are each other's inverse for every height.
double FontPoints(const FontValue& font);
int FontHeight(double points);
// "yyyy-MM-dd HH:mm:ss" style pictures: yyyy yy MM M dd d HH H mm ss.
std::string FormatDate(const DateTimeValue& date, const std::string& picture);

}  // namespace widgets::Property
