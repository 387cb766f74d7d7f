#pragma once
// Dialog templates: the controls of a dialog as data, in dialog units.

#include <string>
#include <utility>
#include <vector>

namespace kit {

enum class ControlKind {
    Static,
    Edit,
    Button,
    CheckBox,
    Radio,
    GroupBox,
    DropDown,
    ListBox,
    Progress,
    RichEdit,
    Custom,  // a control whose model lives in widgets/; `customClass` names it
};

// Control styles, combined with |.
namespace style {
constexpr unsigned kNone = 0;
constexpr unsigned kHidden = 1u << 0;
constexpr unsigned kDisabled = 1u << 1;
constexpr unsigned kNumber = 1u << 2;  // edit accepts digits only
constexpr unsigned kReadOnly = 1u << 3;
constexpr unsigned kGroup = 1u << 4;      // starts a group of radio buttons
constexpr unsigned kCentre = 1u << 5;     // static text centred
constexpr unsigned kRight = 1u << 6;      // static text right-aligned
constexpr unsigned kSorted = 1u << 7;     // list keeps its items sorted
constexpr unsigned kMultiLine = 1u << 8;  // edit or rich edit with several lines
constexpr unsigned kBorder = 1u << 9;     // static text with a sunken border
constexpr unsigned kDefault = 1u << 10;   // the default push button
}  // namespace style

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ControlTemplate {
    int id = -1;  // -1 for labels nobody refers to
    ControlKind kind = ControlKind::Static;
    std::string caption;
    Rect rect;
    unsigned styles = style::kNone;
    std::vector<std::string> items;  // initial list items
    std::string customClass;         // for ControlKind::Custom
};

// A control row with the members most rows need; the rest take their defaults.
inline ControlTemplate MakeControl(int id, ControlKind kind, std::string caption, Rect rect,
                                   unsigned styles = style::kNone,
                                   std::vector<std::string> items = {}) {
    ControlTemplate t;
    t.id = id;
    t.kind = kind;
    t.caption = std::move(caption);
    t.rect = rect;
    t.styles = styles;
    t.items = std::move(items);
    return t;
}

// A custom control of `className` (a model in widgets/).
inline ControlTemplate MakeCustom(int id, std::string className, Rect rect,
                                  unsigned styles = style::kNone) {
    ControlTemplate t = MakeControl(id, ControlKind::Custom, {}, rect, styles);
    t.customClass = std::move(className);
    return t;
}

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0;   // dialog units
    int height = 0;  // dialog units
    std::string fontName = "宋体";
    int fontPoints = 9;
    std::vector<ControlTemplate> controls;
};

// A window that is never shown (it receives timers and messages only): an id and a caption.
inline DialogTemplate HiddenWindowTemplate(int id, std::string caption) {
    DialogTemplate t;
    t.id = id;
    t.caption = std::move(caption);
    return t;
}

}  // namespace kit
