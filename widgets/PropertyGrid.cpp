/*
 * Keeps the sections and items in display order and finds them by linear search on ids that are
 * handed out from counters. Adding a section or item rebuilds the layout's rows through Relayout,
 * because rows refer to sections_ by index; value and setting changes merely ask for a repaint.
 * Focus is held as ids, which FocusRow turns back into a row when one is needed. An open editor is
 * closed before contents are cleared or rows scroll, since it is tied to an item and a cell
 * rectangle.
 */
#include "widgets/PropertyGrid.h"

#include <algorithm>

#include "kit/Dialog.h"

namespace widgets::Property {
namespace {

// These kinds share value.integer: a number, the index of a choice, or four packed octets. The
// 32-bit getter and setter both rely on this test, so a new kind stored there must be added here.
bool IsIntegerKind(ItemKind kind) {
    return kind == ItemKind::Integer || kind == ItemKind::Combo || kind == ItemKind::IPAddress;
}

// The kinds that keep their value in value.text; the string getter and setter refuse the others.
bool IsTextKind(ItemKind kind) {
    return kind == ItemKind::String || kind == ItemKind::Text || kind == ItemKind::File ||
           kind == ItemKind::Folder;
}

}  // namespace

// The parent's buttons are read now, and a caption filled here is no longer empty, so later
// changes to a button's text are not picked up unless SetTexts passes an empty caption.
CPropertyGrid::CPropertyGrid(kit::Dialog& parent) : parent_(parent) {
    ResolveCaptions();
}

void CPropertyGrid::ResolveCaptions() {
    const auto captionOf = [this](int id, const char* fallback) {
        // The kind is checked too, so another sort of control that happens to use the id does not
        // lend its text.
        if (parent_.HasControl(id) && parent_.control(id).kind == kit::ControlKind::Button) {
            return parent_.Text(id);
        }
        return std::string(fallback);
    };
    if (texts_.okCaption.empty()) texts_.okCaption = captionOf(kit::kIdOk, "OK");
    if (texts_.cancelCaption.empty()) texts_.cancelCaption = captionOf(kit::kIdCancel, "Cancel");
}

void CPropertyGrid::ResetContents() {
    // This comes first because closing may make the view commit its text, which needs the item to
    // be still there.
    CloseEditor();
    sections_.clear();
    // Ids start again at 0, so an id kept from before the reset may now name a different section
    // or item.
    nextSection_ = 0;
    nextItem_ = 0;
    focusSection_ = -1;
    focusItem_ = -1;
    layout_.ScrollTo(0);
    Relayout();
}

int CPropertyGrid::AddSection(const std::string& name, bool collapsed, int before) {
    GridSection section;
    section.id = nextSection_++;
    section.name = name;
    section.collapsed = collapsed;
    // An unknown `before`, such as the default -1, finds the end and so appends. With sections 0
    // and 1, before = 1 gives the order 0, 2, 1: ids do not tell the display order.
    const auto at = std::find_if(sections_.begin(), sections_.end(),
                                 [before](const GridSection& s) { return s.id == before; });
    sections_.insert(at, std::move(section));
    Relayout();
    return nextSection_ - 1;
}

int CPropertyGrid::AddItem(int section, ItemKind kind, const std::string& name, ItemValue value,
                           bool editable, bool undefined) {
    GridSection* s = SectionById(section);
    if (s == nullptr) return -1;
    // Names are unique within one section only; another section may hold the same name, and
    // FindItemByName then returns the first.
    const bool taken = std::any_of(s->items.begin(), s->items.end(),
                                   [&name](const GridItem& i) { return i.name == name; });
    if (taken) return -1;
    GridItem item;
    item.id = nextItem_++;
    item.kind = kind;
    item.name = name;
    item.editable = editable;
    item.undefined = undefined;
    // The copy for the baseline has to be taken before `value` is moved from below.
    item.initialValue = value;
    item.initialUndefined = undefined;
    item.value = std::move(value);
    // Growing the vector can move its items, so GridItem pointers obtained earlier must not be
    // used after an add.
    s->items.push_back(std::move(item));
    Relayout();
    return nextItem_ - 1;
}

int CPropertyGrid::AddTextItem(int section, const std::string& name, const std::string& text,
                               bool editable) {
    return AddItem(section, ItemKind::Text, name, ItemValue::OfText(text), editable, false);
}

int CPropertyGrid::AddIntegerItem(int section, const std::string& name, std::int32_t value,
                                  const std::string& format, bool editable, bool undefined) {
    const int id =
        AddItem(section, ItemKind::Integer, name, ItemValue::OfInteger(value), editable, undefined);
    // The format is the item's first option. A failed add returns -1 and has no item to give
    // options to.
    if (id >= 0) SetItemOptions(id, {format.empty() ? std::string("%d") : format});
    return id;
}

int CPropertyGrid::AddComboItem(int section, const std::string& name,
                                std::vector<std::string> choices, std::int32_t index, bool editable,
                                bool undefined) {
    const int id =
        AddItem(section, ItemKind::Combo, name, ItemValue::OfInteger(index), editable, undefined);
    if (id >= 0) SetItemOptions(id, std::move(choices));
    return id;
}

int CPropertyGrid::AddBoolItem(int section, const std::string& name, bool value, bool editable,
                               bool undefined) {
    return AddItem(section, ItemKind::Bool, name, ItemValue::OfBool(value), editable, undefined);
}

// What the list means depends on the kind: the number format of an Integer, the choices of a
// Combo, the filter of a File.
bool CPropertyGrid::SetItemOptions(int id, std::vector<std::string> options) {
    GridItem* item = ItemById(id);
    if (item == nullptr) return false;
    item->options = std::move(options);
    Repaint();
    return true;
}

bool CPropertyGrid::SetItemRange(int id, std::int32_t low, std::int32_t high) {
    GridItem* item = ItemById(id);
    // Equal bounds are allowed and leave one acceptable number. The current value is not changed,
    // even when it lies outside the new range.
    if (item == nullptr || item->kind != ItemKind::Integer || low > high) return false;
    item->range = IntegerRange{low, high};
    return true;
}

bool CPropertyGrid::SetItemDescription(int id, std::string description) {
    GridItem* item = ItemById(id);
    if (item == nullptr) return false;
    item->description = std::move(description);
    return true;
}

std::vector<ItemState> CPropertyGrid::Values() const {
    std::vector<ItemState> states;
    for (const GridSection& s : sections_) {
        for (const GridItem& i : s.items) states.push_back({i.id, i.value, i.undefined});
    }
    return states;
}

// States are matched by id, not position. Ids that no longer exist are skipped, and items without
// a state keep their earlier mark.
void CPropertyGrid::SetBaseline(const std::vector<ItemState>& states) {
    for (const ItemState& state : states) {
        if (GridItem* item = ItemById(state.id)) {
            item->initialValue = state.value;
            item->initialUndefined = state.undefined;
        }
    }
    Repaint();
}

bool CPropertyGrid::HasChanges() const {
    for (const GridSection& s : sections_) {
        for (const GridItem& i : s.items) {
            if (i.Changed()) return true;
        }
    }
    return false;
}

bool CPropertyGrid::GetItemValue(int id, std::int32_t& value) const {
    const GridItem* item = FindItem(id);
    if (item == nullptr || !IsIntegerKind(item->kind) || item->undefined) return false;
    value = item->value.integer;
    return true;
}

bool CPropertyGrid::GetItemValue(int id, bool& value) const {
    const GridItem* item = FindItem(id);
    if (item == nullptr || item->kind != ItemKind::Bool || item->undefined) return false;
    value = item->value.flag;
    return true;
}

bool CPropertyGrid::GetItemValue(int id, std::string& value) const {
    const GridItem* item = FindItem(id);
    if (item == nullptr || !IsTextKind(item->kind) || item->undefined) return false;
    value = item->value.text;
    return true;
}

// Storing a value also makes an undefined item defined; the baseline stays, so the item can count
// as changed.
bool CPropertyGrid::SetItemValue(int id, std::int32_t value) {
    GridItem* item = ItemById(id);
    if (item == nullptr || !IsIntegerKind(item->kind)) return false;
    item->value.integer = value;
    item->undefined = false;
    Repaint();
    return true;
}

bool CPropertyGrid::SetItemValue(int id, bool value) {
    GridItem* item = ItemById(id);
    if (item == nullptr || item->kind != ItemKind::Bool) return false;
    item->value.flag = value;
    item->undefined = false;
    Repaint();
    return true;
}

bool CPropertyGrid::SetItemValue(int id, const std::string& value) {
    GridItem* item = ItemById(id);
    if (item == nullptr || !IsTextKind(item->kind)) return false;
    item->value.text = value;
    item->undefined = false;
    Repaint();
    return true;
}

// The pointer is good until sections_ is next inserted into or cleared.
GridSection* CPropertyGrid::SectionById(int id) {
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [id](const GridSection& s) { return s.id == id; });
    return it == sections_.end() ? nullptr : &*it;
}

GridItem* CPropertyGrid::ItemById(int id) {
    // Casting const away is allowed because the grid itself is not const here; it lets both
    // versions share one search.
    return const_cast<GridItem*>(std::as_const(*this).FindItem(id));
}

const GridItem* CPropertyGrid::FindItem(int id) const {
    // Covers the -1 that stands for no focused item, so callers can pass focusItem_ unchecked.
    if (id < 0) return nullptr;
    for (const GridSection& s : sections_) {
        for (const GridItem& i : s.items) {
            if (i.id == id) return &i;
        }
    }
    return nullptr;
}

int CPropertyGrid::FindItemByName(const std::string& name) const {
    for (const GridSection& s : sections_) {
        for (const GridItem& i : s.items) {
            if (i.name == name) return i.id;
        }
    }
    return -1;
}

std::string CPropertyGrid::ValueText(int id) const {
    const GridItem* item = FindItem(id);
    if (item == nullptr) return {};
    return item->undefined ? texts_.undefinedText : DisplayText(*item, texts_);
}

void CPropertyGrid::SetTexts(GridTexts texts) {
    texts_ = std::move(texts);
    // The new texts replace captions resolved earlier, so empty ones have to be filled again.
    ResolveCaptions();
    Repaint();
}

void CPropertyGrid::SetValueTextColor(Colour colour) {
    colours_.valueText = colour;
    Repaint();
}

void CPropertyGrid::SetFlags(GridFlags flags) {
    flags_ = flags;
    Repaint();
}

void CPropertyGrid::SetMetrics(const GridMetrics& metrics) {
    layout_.SetMetrics(metrics);
    Repaint();
}

void CPropertyGrid::ScrollTo(int firstRow) {
    // The open editor was placed over a cell whose position is about to change.
    CloseEditor();
    layout_.ScrollTo(firstRow);
    Repaint();
}

// Call this after any change to which sections or items exist or are collapsed, before a row is
// looked up; old rows would index the wrong entries.
void CPropertyGrid::Relayout() {
    layout_.Build(sections_);
    Repaint();
}

void CPropertyGrid::Notify(unsigned message, kit::WParam w, kit::LParam l) {
    parent_.SendMessage(message, w, l);
}

// Returns -1 when the focused entry has no row. Real ids start at 0, so a focus id of -1 matches
// nothing.
int CPropertyGrid::FocusRow() const {
    for (int row = 0; row < layout_.RowCount(); ++row) {
        const GridRow& r = layout_.Rows()[static_cast<std::size_t>(row)];
        const GridSection& s = sections_[static_cast<std::size_t>(r.section)];
        // Section and item ids come from separate counters and can be equal, so the row's type
        // decides which focus id to compare.
        if (r.IsSection() ? s.id == focusSection_
                          : s.items[static_cast<std::size_t>(r.item)].id == focusItem_) {
            return row;
        }
    }
    return -1;
}

}  // namespace widgets::Property
