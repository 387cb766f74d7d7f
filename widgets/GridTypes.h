#pragma once
// The vocabulary of the property grid: item kinds, editor styles, the value types of the kinds
// that are not plain numbers or texts, and the notifications the grid sends its parent.

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Template.h"
#include "kit/Types.h"

namespace widgets::Property {

enum class ItemKind {
    Custom = 0,
    String = 1,
    Text = 2,
    Integer = 3,
    Double = 4,
    Combo = 5,
    Bool = 6,
    Date = 7,
    DateTime = 8,
    File = 9,
    Folder = 10,
    Color = 11,
    Font = 12,
    IPAddress = 13,
};

enum class EditorStyle { None, InPlace, DropDown, Dialog };

// Sent synchronously to the grid's parent window.
constexpr unsigned GRIDN_ITEMCHANGED = 0x5E6;  // wParam: item id
constexpr unsigned GRIDN_SELCHANGED = 0x5EA;   // wParam: the name (char*); lParam 0 section, 1 item
// An entry the item does not take (not a number, or outside its range): the item keeps its
// value. wParam: item id; lParam: the text entered (const char*).
constexpr unsigned GRIDN_ITEMREFUSED = 0x5EB;

struct DateTimeValue {
    int year = 1900;
    int month = 1;  // 1-12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A logical font as the system's font dialog describes it; `height` is in pixels and
// negative for a character height, as Windows gives it.
struct FontValue {
    std::string faceName;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Red in the low byte, then green, then blue.
using Colour = std::uint32_t;
constexpr Colour Rgb(unsigned r, unsigned g, unsigned b) {
    return static_cast<Colour>((r & 0xFFU) | (g & 0xFFU) << 8 | (b & 0xFFU) << 16);
}

// The object behind a `Custom` item: it says how it is edited, gives its text, takes a typed
// text and handles the clicks its style asks for. The grid draws its text.
class ICustomValue {
  public:
    virtual ~ICustomValue() = default;
    virtual EditorStyle Style() const = 0;
    virtual std::string Text() const = 0;
    // Takes the in-place editor's text; true when the value changed.
    virtual bool Parse(const std::string& text) = 0;
    // A click on the value of an item with no editor style.
    virtual void Click() {}
    // The drop-down or dialog editor; true when the value changed. `cell` is the value cell.
    virtual bool DropDown(const kit::Rect& /*cell*/) { return false; }
    virtual bool ShowDialog() { return false; }
};

// A value of any kind; each kind reads the member its table names.
struct ItemValue {
    std::string text;          // String, Text, File, Folder
    std::int32_t integer = 0;  // Integer, Combo (the index), IPAddress (as 32 bits)
    double real = 0;           // Double
    bool flag = false;         // Bool
    DateTimeValue date;        // Date, DateTime
    Colour colour = 0;         // Color
    FontValue font;            // Font
    std::shared_ptr<ICustomValue> custom;

    static ItemValue OfInteger(std::int32_t v) {
        ItemValue value;
        value.integer = v;
        return value;
    }
    static ItemValue OfText(std::string t) {
        ItemValue value;
        value.text = std::move(t);
        return value;
    }
    static ItemValue OfBool(bool b) {
        ItemValue value;
        value.flag = b;
        return value;
    }
};

}  // namespace widgets::Property
