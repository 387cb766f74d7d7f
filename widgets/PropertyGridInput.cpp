// The grid's mouse and keyboard rules, and the editors it opens and takes values from.

#include <algorithm>

#include "kit/Dialog.h"
#include "widgets/PropertyGrid.h"

namespace widgets::Property {
namespace {

// With the split at x = 100, a press from 98 to 102 takes hold of it.
constexpr int kSplitGrip = 2;      // pixels either side of the split line
constexpr int kWheelPerLine = 40;  // a notch of 120 scrolls three lines

}  // namespace

// Only drop-down and dialog items have a button in their row. In-place items have none: MouseDown
// takes their whole value cell for one.
bool CPropertyGrid::ShowsButton() const {
    const GridItem* item = FocusedItem();
    if (item == nullptr || !item->editable) return false;
    const EditorStyle style = StyleOf(*item);
    return style == EditorStyle::DropDown || style == EditorStyle::Dialog;
}

// A row alone is not enough, because the focus may be on a section, which has a row but no value.
bool CPropertyGrid::OnFocusedValue(int x, int y) const {
    const int row = FocusRow();
    return row >= 0 && FocusedItem() != nullptr && Contains(layout_.ValueCell(row), x, y);
}

// The focus is kept as the id of a section or of an item, with the other id at -1, so it does not
// depend on row numbers, which shift when sections fold. `row` must be a valid index into the
// laid-out rows, as nothing here checks it. Pass `notify` as false to move without telling the
// owner.
void CPropertyGrid::FocusRowAt(int row, bool notify) {
    const GridRow& r = layout_.Rows()[static_cast<std::size_t>(row)];
    const GridSection& s = sections_[static_cast<std::size_t>(r.section)];
    if (r.IsSection()) {
        focusSection_ = s.id;
        focusItem_ = -1;
    } else {
        focusSection_ = -1;
        focusItem_ = s.items[static_cast<std::size_t>(r.item)].id;
    }
    layout_.EnsureVisible(row);
    Repaint();
    if (!notify) return;
    const std::string& name =
        r.IsSection() ? s.name : s.items[static_cast<std::size_t>(r.item)].name;
    // The message carries a pointer to the section's or item's own name, not a copy, and 0 for a
    // section or 1 for an item.
    Notify(GRIDN_SELCHANGED, reinterpret_cast<kit::WParam>(name.c_str()), r.IsSection() ? 0 : 1);
}

// Unlike FocusRowAt, this sends no selection message.
void CPropertyGrid::ClearFocus() {
    focusSection_ = -1;
    focusItem_ = -1;
    Repaint();
}

// The focus moves to the section itself, so that folding never leaves it on an item whose row has
// gone. The rows are laid out again only after the flag has changed.
void CPropertyGrid::ToggleSection(int sectionIndex) {
    GridSection& s = sections_[static_cast<std::size_t>(sectionIndex)];
    s.collapsed = !s.collapsed;
    focusSection_ = s.id;
    focusItem_ = -1;
    Relayout();
}

// The order of the tests decides what a press means where areas meet. The focused item's button or
// in-place value comes first, then the split line, then the row under the pointer. A press on the
// focused value sets `pressed_`; a press that first moves the focus to a value can set `armed_`.
// Either lets MouseUp open the editor.
void CPropertyGrid::MouseDown(int x, int y) {
    CloseEditor();
    pressed_ = armed_ = dragging_ = false;
    const std::optional<int> row = layout_.RowAt(y);
    const int focusRow = FocusRow();
    if (ShowsButton() && focusRow >= 0 && Contains(layout_.ButtonRect(focusRow), x, y)) {
        // The press starts on the button, so it counts as over it until MouseMove finds otherwise.
        pressed_ = overButton_ = true;
    } else if (FocusedItem() != nullptr && FocusedItem()->editable &&
               StyleOf(*FocusedItem()) == EditorStyle::InPlace && OnFocusedValue(x, y)) {
        pressed_ = overButton_ = true;  // the whole value cell is the button
    } else if (row && std::abs(x - layout_.Split()) <= kSplitGrip &&
               !layout_.Rows()[static_cast<std::size_t>(*row)].IsSection()) {
        dragging_ = true;
    } else if (!row) {
        ClearFocus();
    } else if (layout_.Rows()[static_cast<std::size_t>(*row)].IsSection()) {
        const int section = layout_.Rows()[static_cast<std::size_t>(*row)].section;
        if (Contains(layout_.ExpandBox(*row), x, y)) {
            ToggleSection(section);
        } else {
            FocusRowAt(*row, true);
        }
    } else {
        const GridRow& r = layout_.Rows()[static_cast<std::size_t>(*row)];
        const GridItem& item =
            sections_[static_cast<std::size_t>(r.section)].items[static_cast<std::size_t>(r.item)];
        // Presses left of the margin or beyond the value column drop the focus, as do presses on
        // read-only items unless the grid lets those take it.
        if (x < layout_.Margin() || x >= layout_.ValueRight() ||
            (!item.editable && !flags_.focusReadOnly)) {
            ClearFocus();
            return;
        }
        const EditorStyle style = StyleOf(item);
        const bool onValue = x > layout_.Split();
        FocusRowAt(*row, true);
        // One click on an in-place or drop-down value both focuses it and, on release, opens its
        // editor. A dialog item is only focused by it: the dialog needs its button, a double click
        // or the edit key.
        armed_ = onValue && item.editable &&
                 (style == EditorStyle::InPlace || style == EditorStyle::DropDown);
    }
    Repaint();
}

void CPropertyGrid::MouseMove(int x, int y) {
    if (dragging_) {
        layout_.SetSplit(x);
        Repaint();
    } else if (pressed_) {
        const int row = FocusRow();
        const bool over = row >= 0 && (StyleOf(*FocusedItem()) == EditorStyle::InPlace
                                           ? Contains(layout_.ValueCell(row), x, y)
                                           : Contains(layout_.ButtonRect(row), x, y));
        // Repaints only when the pointer crosses the edge of the pressed part, not on every move.
        if (over != overButton_) {
            overButton_ = over;
            Repaint();
        }
    }
}

void CPropertyGrid::MouseUp(int x, int y) {
    if (dragging_) {
        dragging_ = false;
        layout_.SetSplit(x);
        Repaint();
        return;
    }
    // The flags are copied and then cleared, so that each return below leaves no press in
    // progress.
    const bool wasPressed = pressed_;
    const bool wasArmed = armed_;
    pressed_ = armed_ = false;
    MouseMove(x, y);
    Repaint();
    const int row = FocusRow();
    if (row < 0 || FocusedItem() == nullptr) return;
    // The release must land where the press would act: on the button or in-place cell for a press,
    // anywhere in the value cell for an armed one. Letting go elsewhere cancels the click.
    const bool open = (wasPressed && (StyleOf(*FocusedItem()) == EditorStyle::InPlace
                                          ? OnFocusedValue(x, y)
                                          : Contains(layout_.ButtonRect(row), x, y))) ||
                      (wasArmed && OnFocusedValue(x, y));
    if (!open) return;
    if (FocusedItem()->kind == ItemKind::Custom && StyleOf(*FocusedItem()) == EditorStyle::None) {
        FocusedItem()->value.custom->Click();
        return;
    }
    OpenEditor();
}

// Only the row that already has the focus responds. The horizontal position is ignored, so the
// name side of an item works as well as its value.
void CPropertyGrid::DoubleClick(int x, int y) {
    const std::optional<int> row = layout_.RowAt(y);
    if (!row) return;
    const GridRow& r = layout_.Rows()[static_cast<std::size_t>(*row)];
    GridSection& s = sections_[static_cast<std::size_t>(r.section)];
    if (r.IsSection()) {
        if (s.id == focusSection_) ToggleSection(r.section);
        return;
    }
    GridItem& item = s.items[static_cast<std::size_t>(r.item)];
    if (item.id != focusItem_ || !item.editable) return;
    (void)x;
    if (item.kind == ItemKind::Combo && !item.undefined) {
        // The remainder below would divide by zero without options.
        if (item.options.empty()) return;
        StoreValue(item, [](GridItem& i) {
            const auto count = static_cast<std::int64_t>(i.options.size());
            // Steps to the next option and wraps. With 3 options, 2 becomes 3 % 3 = 0; a stray -5
            // gives -4 % 3 = -1, and adding the count makes it 2. The 1LL widens the sum to 64
            // bits, so the largest index cannot overflow.
            i.value.integer =
                static_cast<std::int32_t>(((i.value.integer + 1LL) % count + count) % count);
            return true;
        });
    } else if (item.kind == ItemKind::Bool && !item.undefined) {
        ToggleFocused();
    } else if (StyleOf(item) == EditorStyle::Dialog) {
        OpenEditor();
    }
}

// Touchpads and fine wheels send parts of a notch; they add up rather than being lost.
void CPropertyGrid::Wheel(int delta) {
    // A delta of 50 scrolls one line and keeps 10, and a following 30 completes the next 40.
    // Division truncates toward zero, so -50 likewise gives -1 line and keeps -10. A positive
    // delta moves towards the first row.
    wheelRest_ += delta;
    const int lines = wheelRest_ / kWheelPerLine;
    wheelRest_ -= lines * kWheelPerLine;
    if (lines != 0) ScrollTo(layout_.FirstRow() - lines);
}

// Passes over read-only items unless the grid lets them take the focus. When no row in that
// direction qualifies, the focus stays where it is. Moves made here send no selection message.
void CPropertyGrid::MoveFocus(int step) {
    const int count = layout_.RowCount();
    int row = FocusRow();
    if (count == 0) return;
    if (row < 0) {
        // Without a focus the search starts just outside the list, so that the first step lands on
        // the first row going down or the last row going up.
        row = step > 0 ? -1 : count;
    }
    for (int next = row + step; next >= 0 && next < count; next += step) {
        const GridRow& r = layout_.Rows()[static_cast<std::size_t>(next)];
        const GridSection& s = sections_[static_cast<std::size_t>(r.section)];
        if (!r.IsSection() && !flags_.focusReadOnly &&
            !s.items[static_cast<std::size_t>(r.item)].editable) {
            continue;
        }
        FocusRowAt(next, false);
        return;
    }
}

void CPropertyGrid::SetAllCollapsed(bool collapsed) {
    for (GridSection& s : sections_) s.collapsed = collapsed;
    // Folding hides the item rows, so an item focus is dropped; a section keeps its focus.
    if (collapsed && focusItem_ >= 0) ClearFocus();
    Relayout();
}

// An open editor is closed first, as its own rules say (a text box commits), so that the focus
// never moves away from the item an editor is still open on.
bool CPropertyGrid::Key(GridKey key) {
    CloseEditor();
    // Null here is taken to mean that no section has the focus. The result tells the caller
    // whether the key was used.
    GridSection* section = SectionById(focusSection_);
    switch (key) {
        case GridKey::Right:
            // Right opens a folded section and otherwise moves on like Down; Left mirrors this
            // with folding and Up.
            if (section != nullptr && section->collapsed) {
                section->collapsed = false;
                Relayout();
                return true;
            }
            [[fallthrough]];
        case GridKey::Down:
            MoveFocus(1);
            return true;
        case GridKey::Left:
            if (section != nullptr && !section->collapsed) {
                section->collapsed = true;
                Relayout();
                return true;
            }
            [[fallthrough]];
        case GridKey::Up:
            MoveFocus(-1);
            return true;
        case GridKey::PageUp:
        case GridKey::PageDown:
            // Moves one row less than a page, but at least one: 10 visible rows give 9 steps, and
            // 1 gives 1. Each step skips rows as MoveFocus does, and steps past either end change
            // nothing.
            for (int i = 1; i < std::max(2, layout_.PageRows()); ++i) {
                MoveFocus(key == GridKey::PageDown ? 1 : -1);
            }
            return true;
        case GridKey::Plus:
        case GridKey::Minus:
            if (section == nullptr) return false;
            section->collapsed = key == GridKey::Minus;
            Relayout();
            return true;
        case GridKey::Multiply:
        case GridKey::Divide:
            SetAllCollapsed(key == GridKey::Divide);
            return true;
        case GridKey::Edit:
            if (section != nullptr) {
                // ToggleSection wants an index, which is the pointer's distance from the start of
                // the vector.
                ToggleSection(static_cast<int>(section - sections_.data()));
                return true;
            }
            if (FocusedItem() == nullptr || !FocusedItem()->editable) return false;
            // A custom item without an editor style has nothing to open, so it is clicked instead.
            if (FocusedItem()->kind == ItemKind::Custom &&
                StyleOf(*FocusedItem()) == EditorStyle::None) {
                FocusedItem()->value.custom->Click();
            } else {
                OpenEditor();
            }
            return true;
        case GridKey::Toggle:
            return ToggleFocused();
    }
    return false;
}

// True means that the item could be toggled, whatever StoreValue answers. An undefined value is
// left alone, as it has no state to invert.
bool CPropertyGrid::ToggleFocused() {
    GridItem* item = ItemById(focusItem_);
    if (item == nullptr || !item->editable || item->kind != ItemKind::Bool || item->undefined) {
        return false;
    }
    StoreValue(*item, [](GridItem& i) {
        i.value.flag = !i.value.flag;
        return true;
    });
    return true;
}

// Typing over an in-place item opens its editor with the typed text. False means the text was not
// used, as for IP-address items.
bool CPropertyGrid::TypeText(const std::string& text) {
    const GridItem* item = FocusedItem();
    if (item == nullptr || !item->editable || text.empty() || item->kind == ItemKind::IPAddress ||
        StyleOf(*item) != EditorStyle::InPlace) {
        return false;
    }
    OpenEditor(true, text);
    return true;
}

}  // namespace widgets::Property
