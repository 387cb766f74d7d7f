// Opening the grid's editors and storing what they give back.

#include <charconv>

#include "kit/Dialog.h"
#include "kit/Host.h"
#include "widgets/GridFormat.h"
#include "widgets/PropertyGrid.h"
#include "widgets/TextDialog.h"

namespace widgets::Property {
namespace {

// OpenDialog dereferences this result, which holds only because it deals with Text and File before
// asking.
std::optional<EditorKind> EditorOf(const GridItem& item) {
    switch (item.kind) {
        case ItemKind::String:
        case ItemKind::Integer:
        case ItemKind::Double:
        case ItemKind::Custom:
            return EditorKind::InPlaceText;
        case ItemKind::IPAddress:
            return EditorKind::IpAddress;
        case ItemKind::Combo:
        case ItemKind::Bool:
            return EditorKind::List;
        case ItemKind::Date:
            return EditorKind::Calendar;
        case ItemKind::DateTime:
            return EditorKind::DateTimeDialog;
        case ItemKind::Folder:
            return EditorKind::FolderDialog;
        case ItemKind::Color:
            return EditorKind::ColorDialog;
        case ItemKind::Font:
            return EditorKind::FontDialog;
        default:
            return std::nullopt;  // Text and File: dialogs the grid runs itself
    }
}

// "a.b.c.d" with each number 0-255, first octet into the low byte.
std::optional<std::uint32_t> ParseAddress(const std::string& text) {
    std::uint32_t packed = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int octet = 0; octet < 4; ++octet) {
        unsigned value = 0;
        // Parsing as unsigned refuses signs, leading spaces and empty numbers; a number too large
        // for the type fails through r.ec, one such as 256 through the explicit test.
        const auto r = std::from_chars(p, end, value);
        if (r.ec != std::errc{} || value > 255) return std::nullopt;
        packed |= value << (8 * octet);
        p = r.ptr;
        if (octet < 3) {
            if (p == end || *p != '.') return std::nullopt;
            ++p;
        }
    }
    // Anything after the fourth number, even a space, makes the whole text invalid.
    if (p != end) return std::nullopt;
    return packed;
}

}  // namespace

// Does nothing unless the focused item exists, has a row to place the editor on and is editable.
// Callers that go on to commit depend on editor_ being set here.
void CPropertyGrid::OpenEditor(bool inView, const std::optional<std::string>& typed) {
    GridItem* item = ItemById(focusItem_);
    const int row = FocusRow();
    if (item == nullptr || row < 0 || !item->editable) return;
    // The previous editor must end while editor_ still names its own item, otherwise text it
    // commits would go to the new one.
    CloseEditor();
    const kit::Rect cell = layout_.ValueCell(row);
    const EditorStyle style = StyleOf(*item);
    // A drop-down Custom item shows its own pop-up through its value object, so it takes the
    // dialog path as well.
    if (style == EditorStyle::Dialog ||
        (item->kind == ItemKind::Custom && style == EditorStyle::DropDown)) {
        OpenDialog(*item, cell);
        return;
    }
    const std::optional<EditorKind> kind = EditorOf(*item);
    if (!kind) return;
    EditorRequest request;
    request.kind = *kind;
    request.itemId = item->id;
    request.cell = cell;
    // Typed text replaces the value even when it is empty; only an absent `typed` falls back to
    // the item's text.
    request.text = typed ? *typed : EditText(*item);
    request.lines = ListLines(*item, texts_);
    request.line = CurrentLine(*item);
    // Set before the handler runs, because a view may commit from inside it and the Commit
    // functions find their item through editor_. The handler gets the local copy, which stays
    // valid when such a commit resets editor_.
    editor_ = request;
    Repaint();
    if (inView && editorHandler_) editorHandler_(request);
}

// Dialog editors run modally here, except those only the view can show (asked of the view
// like the in-place editors, and answered through CommitDialog).
void CPropertyGrid::OpenDialog(GridItem& item, const kit::Rect& cell) {
    // Kept apart from `item` because the contents can change while a modal dialog is up; the Text
    // and File branches look the id up again before storing.
    const int id = item.id;
    if (item.kind == ItemKind::Custom) {
        const bool changed = StyleOf(item) == EditorStyle::DropDown
                                 ? item.value.custom->DropDown(cell)
                                 : item.value.custom->ShowDialog();
        // The custom object has already taken the new value itself, so the store step only reports
        // a change. Without one nothing is stored and the parent is not told.
        if (changed) StoreValue(item, [](GridItem&) { return true; });
        return;
    }
    if (item.kind == ItemKind::Text) {
        const std::optional<std::string> text = EditTextInDialog(
            parent_, item.name, item.value.text, texts_.okCaption, texts_.cancelCaption);
        if (GridItem* again = ItemById(id); text && again != nullptr) {
            // No request is open at this point, so CommitDialog finds the item through the focus.
            CommitDialog(ItemValue::OfText(*text));
        }
        return;
    }
    if (item.kind == ItemKind::File) {
        kit::FileDialogRequest request;
        request.filter = item.Option();
        request.initialName = item.value.text;
        request.owner = &parent_;
        const std::optional<std::string> path = parent_.host().ShowFileDialog(request);
        if (path && ItemById(id) != nullptr) CommitDialog(ItemValue::OfText(*path));
        return;
    }
    // The request carries no text or lines; the view gets the present value through the item id.
    EditorRequest request;
    request.kind = *EditorOf(item);
    request.itemId = id;
    request.cell = cell;
    editor_ = request;
    if (editorHandler_) editorHandler_(request);
}

// The view closes its editor as the editor's own rules say: a text box commits its text.
void CPropertyGrid::CloseEditor() {
    // With no editor open this is a no-op, so callers need not check first.
    if (!editor_) return;
    // The closer runs while editor_ is still set, so that a commit made from it reaches the right
    // item. The reset afterwards changes nothing if that commit has already cleared the request.
    if (editorCloser_) editorCloser_();
    editor_.reset();
    Repaint();
}

// Forgets the request without calling the closer, for when the view's editor is already gone or
// its input was refused. The item keeps both its value and its undefined state.
void CPropertyGrid::CancelEditor() {
    editor_.reset();
    Repaint();
}

// The common end of every commit: `store` writes the value and says whether to tell the parent.
// True does not mean the value differs; choosing the same list line again notifies too.
void CPropertyGrid::StoreValue(GridItem& item, const std::function<bool(GridItem&)>& store) {
    const int id = item.id;
    const bool changed = store(item);
    item.undefined = false;
    editor_.reset();
    Repaint();
    // The notification comes last, with the id saved earlier, because the parent may alter the
    // grid in response and `item` may then no longer exist.
    if (changed) Notify(GRIDN_ITEMCHANGED, static_cast<kit::WParam>(id), 0);
}

void CPropertyGrid::CommitList(int line) {
    // A late commit, after the editor was closed or its item removed, finds no item and ends as a
    // cancel.
    GridItem* item = editor_ ? ItemById(editor_->itemId) : nullptr;
    if (item == nullptr || (item->kind != ItemKind::Combo && item->kind != ItemKind::Bool)) {
        CancelEditor();
        return;
    }
    StoreValue(*item, [line](GridItem& i) {
        if (i.kind == ItemKind::Combo) i.value.integer = line;
        if (i.kind == ItemKind::Bool) i.value.flag = line == 0;
        return true;
    });
}

// The kind of the item decides how the text is read. Empty text is a valid String, but for an
// Integer or Double it means no change.
void CPropertyGrid::CommitEdit(const std::string& text) {
    GridItem* item = editor_ ? ItemById(editor_->itemId) : nullptr;
    if (item == nullptr) {
        CancelEditor();
        return;
    }
    switch (item->kind) {
        case ItemKind::String:
            StoreValue(*item, [&text](GridItem& i) {
                i.value.text = text;
                return true;
            });
            return;
        case ItemKind::Integer:
            if (text.empty()) {
                CancelEditor();
                return;
            }
            StoreInteger(*item, text);
            return;
        case ItemKind::Double:
            if (text.empty()) {
                CancelEditor();
                return;
            }
            StoreValue(*item, [&text](GridItem& i) {
                i.value.real = LeadingDouble(text);
                return true;
            });
            return;
        case ItemKind::Custom:
            // The custom object parses the text itself, and its answer decides whether the parent
            // is notified.
            StoreValue(*item, [&text](GridItem& i) { return i.value.custom->Parse(text); });
            return;
        case ItemKind::IPAddress:
            // A view with a plain text box for the address: "a.b.c.d", else no change.
            if (const std::optional<std::uint32_t> packed = ParseAddress(text)) {
                CommitAddress(*packed);
            } else {
                CancelEditor();
            }
            return;
        default:
            CancelEditor();
    }
}

// A number that is not whole or does not fit the item is never cut down to one that does: the
// item keeps its value and the parent hears of the refusal.
bool CPropertyGrid::StoreInteger(GridItem& item, const std::string& text) {
    // The number is read as 64 bits so that Accepts judges it whole, before the narrowing to 32
    // bits below.
    const std::optional<std::int64_t> number = WholeInteger(text);
    if (!number || !item.Accepts(*number)) {
        const int id = item.id;
        CancelEditor();
        // The message carries a pointer into the caller's string, so a receiver that wants the
        // refused text later must copy it.
        Notify(GRIDN_ITEMREFUSED, static_cast<kit::WParam>(id),
               reinterpret_cast<kit::LParam>(text.c_str()));
        return false;
    }
    StoreValue(item, [&number](GridItem& i) {
        i.value.integer = static_cast<std::int32_t>(*number);
        return true;
    });
    return true;
}

void CPropertyGrid::CommitAddress(std::uint32_t packed) {
    GridItem* item = editor_ ? ItemById(editor_->itemId) : nullptr;
    if (item == nullptr || item->kind != ItemKind::IPAddress) {
        CancelEditor();
        return;
    }
    StoreValue(*item, [packed](GridItem& i) {
        i.value.integer = static_cast<std::int32_t>(packed);
        return true;
    });
}

void CPropertyGrid::CommitAddress(const IpAddressReading& reading) {
    if (!reading.ok) {
        CancelEditor();
        return;
    }
    std::uint32_t packed = 0;
    // Uses the same octet order as ParseAddress. Each octet is widened first, since a small type
    // would be promoted to signed int, where 200 << 24 does not fit.
    for (std::size_t i = 0; i < 4; ++i) packed |= std::uint32_t{reading.octets[i]} << (8 * i);
    CommitAddress(packed);
}

void CPropertyGrid::CommitDate(const DateTimeValue& date) {
    GridItem* item = editor_ ? ItemById(editor_->itemId) : nullptr;
    if (item == nullptr || item->kind != ItemKind::Date) {
        CancelEditor();
        return;
    }
    StoreValue(*item, [&date](GridItem& i) {
        i.value.date = date;
        return true;
    });
}

void CPropertyGrid::CommitDialog(const ItemValue& value) {
    // Dialogs the view shows have a request naming their item; those run inside OpenDialog have
    // none, so the focused item is taken.
    GridItem* item = ItemById(editor_ ? editor_->itemId : focusItem_);
    if (item == nullptr) {
        CancelEditor();
        return;
    }
    StoreValue(*item, [&value](GridItem& i) {
        // The whole value is replaced, so the item's custom object is saved and put back;
        // otherwise a value arriving without one would drop it.
        const std::shared_ptr<ICustomValue> custom = i.value.custom;
        i.value = value;
        i.value.custom = custom;
        return true;
    });
}

// Follows a person's steps: expand the section, focus the row, open the editor and commit, with
// the same notifications. Once the row is focused, a false return leaves the section expanded and
// the focus moved.
bool CPropertyGrid::UserSetItem(int id, const std::string& text) {
    const GridItem* item = FindItem(id);
    if (item == nullptr || !item->editable) return false;
    const GridSection* owner = nullptr;
    for (const GridSection& s : sections_) {
        for (const GridItem& i : s.items) {
            if (i.id == id) owner = &s;
        }
    }
    if (owner == nullptr) return false;
    if (owner->collapsed) SectionById(owner->id)->collapsed = false;
    // RowOfItem needs rows that include the section just expanded.
    Relayout();
    // Subtracting the vectors' start addresses turns the pointers into the indexes that rows use;
    // this holds because nothing was inserted since they were found.
    const int row = layout_.RowOfItem(static_cast<int>(owner - sections_.data()),
                                      static_cast<int>(item - owner->items.data()));
    if (row < 0) return false;
    CloseEditor();
    FocusRowAt(row, true);
    const std::vector<std::string> lines = ListLines(*item, texts_);
    if (item->kind == ItemKind::IPAddress) {
        const std::optional<std::uint32_t> packed = ParseAddress(text);
        // The text is checked before the editor opens, so a bad address leaves no request behind.
        if (!packed) return false;
        OpenEditor(false);
        CommitAddress(*packed);
        return true;
    }
    if (!lines.empty()) {
        // The match is exact, including case, and the first of several equal lines wins.
        const auto it = std::find(lines.begin(), lines.end(), text);
        if (it == lines.end()) return false;
        // Opened without the view, just so that editor_ names the item CommitList is to store
        // into.
        OpenEditor(false);
        CommitList(static_cast<int>(it - lines.begin()));
        return true;
    }
    // Items edited in a dialog cannot be filled from text here.
    if (StyleOf(*item) != EditorStyle::InPlace) return false;
    OpenEditor(false);
    // Integers bypass CommitEdit because it returns nothing, and the caller has to learn of a
    // refusal.
    if (item->kind == ItemKind::Integer) {
        if (text.empty()) {
            CancelEditor();
            return false;
        }
        return StoreInteger(*ItemById(id), text);
    }
    CommitEdit(text);
    return true;
}

}  // namespace widgets::Property
