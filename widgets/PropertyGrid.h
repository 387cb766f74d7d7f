#pragma once
// A two-column property list: named sections holding named, typed items whose values the
// person edits in place, in a drop-down or in a dialog. The contents, layout, hit testing and
// the mouse and keyboard rules live here; a view paints the rows and hosts the editors the
// grid asks for (EditorRequest), which report back through the Commit functions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/CustomModel.h"
#include "widgets/GridItem.h"
#include "widgets/GridLayout.h"
#include "widgets/GridTypes.h"
#include "widgets/IPAddrCtrl.h"

namespace kit {
class Dialog;
}

namespace widgets::Property {

struct GridColours {
    Colour background = Rgb(255, 255, 255);
    Colour shade = Rgb(240, 240, 240);  // name-column strip and grid lines
    Colour nameText = Rgb(0, 0, 0);
    Colour sectionText = Rgb(0, 0, 0);
    Colour focusBackground = Rgb(0, 120, 215);
    Colour focusText = Rgb(255, 255, 255);
    Colour valueText = Rgb(0, 0, 0);  // editable values
    Colour readOnlyText = Rgb(109, 109, 109);
};

struct GridFlags {
    bool shadeStrip = true;
    bool rowLines = true;
    bool splitLine = true;
    bool focusReadOnly = true;  // items that are not editable may get the focus
    bool boldChanged = false;
    bool boldEditable = false;
};

enum class EditorKind {
    InPlaceText,  // String, Integer, Double, in-place Custom
    IpAddress,
    List,      // Combo, Bool
    Calendar,  // Date
    DateTimeDialog,
    FolderDialog,
    ColorDialog,
    FontDialog,
};

// An editor the view is to open over (or under) the focused item's value cell.
struct EditorRequest {
    EditorKind kind = EditorKind::InPlaceText;
    int itemId = -1;
    kit::Rect cell;                  // value cell, client pixels
    std::string text;                // in-place text
    std::vector<std::string> lines;  // list pop-up
    int line = -1;                   // list line highlighted at first
};

// Edit: Enter or F2, opens the focused item's editor. Toggle: Space, flips a true/false item.
enum class GridKey {
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Plus,
    Minus,
    Multiply,
    Divide,
    Edit,
    Toggle
};

// One item's value as it stands, for marking values unchanged later.
struct ItemState {
    int id = -1;
    ItemValue value;
    bool undefined = false;
};

class CPropertyGrid : public kit::CustomModel {
  public:
    static constexpr const char* kClassName = "PropertyGrid";

    // `parent` gets the notifications; it must outlive the grid. Empty OK and Cancel captions
    // take the texts of the parent's buttons 1 and 2, else "OK" and "Cancel".
    explicit CPropertyGrid(kit::Dialog& parent);

    // Contents.
    void ResetContents();
    int AddSection(const std::string& name, bool collapsed = false, int before = -1);
    // -1 when no section has `section` or it already holds an item named `name`.
    int AddItem(int section, ItemKind kind, const std::string& name, ItemValue value, bool editable,
                bool undefined);
    int AddTextItem(int section, const std::string& name, const std::string& text, bool editable);
    int AddIntegerItem(int section, const std::string& name, std::int32_t value,
                       const std::string& format = {}, bool editable = true,
                       bool undefined = false);
    int AddComboItem(int section, const std::string& name, std::vector<std::string> choices,
                     std::int32_t index, bool editable = true, bool undefined = false);
    int AddBoolItem(int section, const std::string& name, bool value, bool editable = true,
                    bool undefined = false);
    // The options list of an item added through AddItem (format, filter, title...).
    bool SetItemOptions(int id, std::vector<std::string> options);
    // What an Integer item's editor accepts (false for another kind or low > high).
    bool SetItemRange(int id, std::int32_t low, std::int32_t high);
    bool SetItemDescription(int id, std::string description);

    // Values. Getters fail (output untouched) for an unknown id, another kind or an undefined
    // item; setters fail for an unknown id or another kind, and never notify.
    bool GetItemValue(int id, std::int32_t& value) const;  // Integer, Combo, IPAddress
    bool GetItemValue(int id, bool& value) const;          // Bool
    bool GetItemValue(int id, std::string& value) const;   // String, Text, File, Folder
    bool SetItemValue(int id, std::int32_t value);
    bool SetItemValue(int id, bool value);
    bool SetItemValue(int id, const std::string& value);
    bool SetItemValue(int id, const char* value) { return SetItemValue(id, std::string(value)); }

    // Changes are measured against marked values (the bold-changed display and HasChanges):
    // at first the values items were added with; SetBaseline marks the given states.
    std::vector<ItemState> Values() const;
    void SetBaseline(const std::vector<ItemState>& states);
    void MarkAllUnchanged() { SetBaseline(Values()); }
    bool HasChanges() const;

    const std::vector<GridSection>& Sections() const { return sections_; }
    const GridItem* FindItem(int id) const;
    // The first item named `name` in display order, or -1.
    int FindItemByName(const std::string& name) const;
    // What the right column shows for item `id` (the undefined text for an undefined item).
    std::string ValueText(int id) const;

    // Settings.
    const GridTexts& Texts() const { return texts_; }
    void SetTexts(GridTexts texts);
    const GridColours& Colours() const { return colours_; }
    void SetValueTextColor(Colour colour);
    const GridFlags& Flags() const { return flags_; }
    void SetFlags(GridFlags flags);
    // The view's measures; the first call puts the split at half the width.
    void SetMetrics(const GridMetrics& metrics);
    const GridLayout& Layout() const { return layout_; }

    // Focus: a section, an item, or nothing.
    bool HasFocusSection() const { return focusSection_ >= 0; }
    int FocusSection() const { return focusSection_; }  // section id or -1
    int FocusItem() const { return focusItem_; }        // item id or -1
    // The focused item shows a button (editable, drop-down or dialog style).
    bool ShowsButton() const;
    bool ButtonPressed() const { return pressed_ && overButton_; }
    bool DraggingSplit() const { return dragging_; }

    // Mouse and keyboard from the view, in client pixels.
    void MouseDown(int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    void DoubleClick(int x, int y);
    // 120 per notch, positive away from the person; parts of a notch add up until they make a
    // line (40 units).
    void Wheel(int delta);
    // False when the key does nothing here (the view may pass it on to its dialog).
    bool Key(GridKey key);
    // A character typed on the grid: starts the in-place editor of the focused item with
    // `text` in it. False when the focused item takes no typing.
    bool TypeText(const std::string& text);
    void ScrollTo(int firstRow);

    // Editors: the view opens the one requested and reports back. At most one is open.
    void SetEditorHandler(std::function<void(const EditorRequest&)> handler) {
        editorHandler_ = std::move(handler);
    }
    // Tells the view to close its editor without committing.
    void SetEditorCloser(std::function<void()> closer) { editorCloser_ = std::move(closer); }
    const std::optional<EditorRequest>& Editor() const { return editor_; }
    void CommitList(int line);
    void CommitEdit(const std::string& text);
    void CommitAddress(std::uint32_t packed);
    // An address entry's reading: committed when all four fields are complete; otherwise the
    // editor closes without a change.
    void CommitAddress(const IpAddressReading& reading);
    void CommitDate(const DateTimeValue& date);
    // A dialog editor ended with OK (the folder browser: a path was chosen).
    void CommitDialog(const ItemValue& value);
    // The editor closed without a choice (Escape, lost focus).
    void CancelEditor();

    // As a person: focuses item `id` and enters `text` through its editor (typed for in-place
    // items, the line with that text for lists). False when the item does not exist, is not
    // editable, or its editor cannot take the text (an Integer refuses it as CommitEdit does).
    bool UserSetItem(int id, const std::string& text);

  private:
    GridSection* SectionById(int id);
    GridItem* ItemById(int id);
    const GridItem* FocusedItem() const { return FindItem(focusItem_); }
    void Relayout();
    void Notify(unsigned message, kit::WParam w, kit::LParam l);
    void ResolveCaptions();
    void StoreValue(GridItem& item, const std::function<bool(GridItem&)>& store);
    int FocusRow() const;

    // Input (PropertyGridInput.cpp).
    void FocusRowAt(int row, bool notify);
    void ClearFocus();
    void ToggleSection(int sectionIndex);
    // The editor of the focused item; `inView` false keeps the view out of it (scripts).
    // `typed`: an in-place text box starts with this text instead of the value.
    void OpenEditor(bool inView = true, const std::optional<std::string>& typed = std::nullopt);
    void OpenDialog(GridItem& item, const kit::Rect& cell);
    void CloseEditor();
    bool OnFocusedValue(int x, int y) const;
    void MoveFocus(int step);
    bool ToggleFocused();
    // Stores an Integer editor's text, or refuses it; false when refused.
    bool StoreInteger(GridItem& item, const std::string& text);
    void SetAllCollapsed(bool collapsed);

    kit::Dialog& parent_;
    std::vector<GridSection> sections_;
    int nextSection_ = 0;
    int nextItem_ = 0;
    GridTexts texts_;
    GridColours colours_;
    GridFlags flags_;
    GridLayout layout_;
    int focusSection_ = -1;
    int focusItem_ = -1;
    bool pressed_ = false;
    bool overButton_ = false;
    bool armed_ = false;
    bool dragging_ = false;
    int wheelRest_ = 0;  // wheel units not yet turned into lines
    std::optional<EditorRequest> editor_;
    std::function<void(const EditorRequest&)> editorHandler_;
    std::function<void()> editorCloser_;
};

}  // namespace widgets::Property
