#pragma once
// The state of one control of an open dialog. The dialog owns it; views render it.

#include <memory>
#include <string>
#include <vector>

#include "kit/CustomModel.h"
#include "kit/Template.h"

namespace kit {

struct Control {
    explicit Control(const ControlTemplate& t)
        : id(t.id),
          kind(t.kind),
          rect(t.rect),
          styles(t.styles),
          customClass(t.customClass),
          text(t.caption),
          items(t.items),
          visible((t.styles & style::kHidden) == 0),
          enabled((t.styles & style::kDisabled) == 0) {}

    int id;
    ControlKind kind;
    Rect rect;
    unsigned styles;
    std::string customClass;

    std::string text;                // caption or edit text
    std::vector<std::string> items;  // list items
    int selection = -1;              // list selection, -1 none
    int check = 0;                   // check box / radio: 0 or 1
    bool visible;
    bool enabled;
    int rangeLow = 0;  // progress bar
    int rangeHigh = 100;
    int position = 0;
    std::shared_ptr<CustomModel> model;  // custom controls, once a model is attached

    bool IsList() const { return kind == ControlKind::DropDown || kind == ControlKind::ListBox; }
    bool HasStyle(unsigned s) const { return (styles & s) != 0; }
};

}  // namespace kit
