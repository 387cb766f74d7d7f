/*
 * Draws the property grid with GDI, one row at a time, from the model's layout, colours and flags.
 * The window's measurements go to the model first, because the row rectangles read afterwards come
 * from its layout. Each row in view is then painted as a section title or as an item with its
 * value and, when focused, its button. The helpers share one device context and count on finding
 * the normal font in it, so whoever selects the bold font puts the old one back.
 */
#include "win32view/GridPainter.h"

#include <algorithm>
#include <string>

#include "widgets/GridItem.h"
#include "widgets/PropertyGrid.h"
#include "win32view/Text.h"

namespace win32view {
namespace {

using widgets::Property::CPropertyGrid;
using widgets::Property::GridItem;
using widgets::Property::GridRow;
using widgets::Property::ItemKind;

// RECT's right and bottom are exclusive: x 10 with width 5 gives right 15, and the last column
// filled is 14.
RECT ToRect(const kit::Rect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// DT_NOPREFIX keeps an ampersand in a name or value as typed, and DT_VCENTER works only together
// with DT_SINGLELINE. The text colour stays set in dc, so other text drawing must set its own.
void Text(HDC dc, const std::string& text, RECT r, COLORREF colour, UINT ellipsis) {
    const std::wstring wide = Wide(text);
    SetTextColor(dc, colour);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | ellipsis);
}

// Row height: the text height of "Gg" plus one pixel.
void SendMetrics(HWND window, HDC dc, CPropertyGrid& grid) {
    RECT client{};
    GetClientRect(window, &client);
    SIZE size{};
    // Measured with the font selected in dc, so the caller must select the grid's font first.
    GetTextExtentPoint32W(dc, L"Gg", 2, &size);
    const widgets::Property::GridMetrics metrics{client.right, client.bottom, size.cy + 1,
                                                 GetSystemMetrics(SM_CXVSCROLL)};
    const auto& now = grid.Layout().Metrics();
    // The model is told only of a real change, not on each repaint.
    if (now.width != metrics.width || now.height != metrics.height ||
        now.rowHeight != metrics.rowHeight || now.scrollBarWidth != metrics.scrollBarWidth) {
        grid.SetMetrics(metrics);
    }
}

void PaintSection(HDC dc, HFONT bold, const CPropertyGrid& grid, int row) {
    const auto& layout = grid.Layout();
    const auto& colours = grid.Colours();
    // A row holds indexes into the model's sections, so `row` must lie within the layout's current
    // rows.
    const auto& section = grid.Sections()[static_cast<std::size_t>(
        layout.Rows()[static_cast<std::size_t>(row)].section)];
    const RECT r = ToRect(layout.RowRect(row));
    Fill(dc, r, colours.shade);
    RECT box = ToRect(layout.ExpandBox(row));
    InflateRect(&box, -3, -3);
    Fill(dc, box, colours.background);
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // LineTo leaves out its end point, which keeps the sign centred: a box from 3 to 12 has its
    // middle at 7, and the stroke covers 5 to 9.
    const int midY = (box.top + box.bottom) / 2;
    const int midX = (box.left + box.right) / 2;
    MoveToEx(dc, box.left + 2, midY, nullptr);
    LineTo(dc, box.right - 2, midY);
    // The second stroke turns the minus of an open section into a plus.
    if (section.collapsed) {
        MoveToEx(dc, midX, box.top + 2, nullptr);
        LineTo(dc, midX, box.bottom - 2);
    }
    RECT title{r.left + layout.Margin(), r.top, r.right, r.bottom};
    const bool focused = grid.FocusSection() == section.id;
    // The highlight starts after the margin, so the expand box keeps its shaded surround; the text
    // is indented only after the fill.
    if (focused) Fill(dc, title, colours.focusBackground);
    title.left += 2;
    const HGDIOBJ old = SelectObject(dc, bold);
    Text(dc, section.name, title, focused ? colours.focusText : colours.sectionText,
         DT_END_ELLIPSIS);
    SelectObject(dc, old);
}

// The focused item's button: a drop-down arrow, or "..." for items edited in a dialog.
void PaintButton(HDC dc, const CPropertyGrid& grid, int row) {
    RECT button = ToRect(grid.Layout().ButtonRect(row));
    // PaintItem calls this just for the row whose id is the focused item's, which is why the
    // result is used without a null test.
    const GridItem* item = grid.FindItem(grid.FocusItem());
    const UINT pressed = grid.ButtonPressed() ? DFCS_PUSHED : 0U;
    if (StyleOf(*item) == widgets::Property::EditorStyle::DropDown) {
        DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | pressed);
        return;
    }
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | pressed);
    // The dots move one pixel with the pressed face.
    if (pressed != 0) OffsetRect(&button, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, L"...", 3, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The value: bold where the grid marks changed or editable values, a colour item's swatch before
// its text, paths shortened in the middle so that the file name stays.
void PaintValue(HDC dc, HFONT bold, const CPropertyGrid& grid, const GridItem& item, RECT value) {
    value.left += 2;
    value.right -= 1;
    if (item.kind == ItemKind::Color && !item.undefined) {
        const int height = value.bottom - value.top;
        // One and a half times as wide as the cell is high: a cell 16 high gives a swatch 24 wide
        // and 12 high, and the text starts 3 pixels after it.
        RECT swatch{value.left, value.top + 2, value.left + height * 3 / 2, value.bottom - 2};
        Fill(dc, swatch, item.value.colour);
        FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        value.left = swatch.right + 3;
    }
    const auto& flags = grid.Flags();
    const bool boldValue =
        (flags.boldChanged && item.Changed()) || (flags.boldEditable && item.editable);
    // `old` is set only when bold was selected, so the restore below must depend on the same
    // condition.
    const HGDIOBJ old = boldValue ? SelectObject(dc, bold) : nullptr;
    const std::string text = item.undefined ? grid.Texts().undefinedText
                                            : widgets::Property::DisplayText(item, grid.Texts());
    const bool path = item.kind == ItemKind::File || item.kind == ItemKind::Folder;
    Text(dc, text, value, item.editable ? grid.Colours().valueText : grid.Colours().readOnlyText,
         path ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS);
    if (boldValue) SelectObject(dc, old);
}

void PaintItem(HDC dc, HFONT bold, const CPropertyGrid& grid, int row) {
    const auto& layout = grid.Layout();
    const auto& colours = grid.Colours();
    const GridRow& place = layout.Rows()[static_cast<std::size_t>(row)];
    const GridItem& item = grid.Sections()[static_cast<std::size_t>(place.section)]
                               .items[static_cast<std::size_t>(place.item)];
    const RECT r = ToRect(layout.RowRect(row));
    if (grid.Flags().shadeStrip) {
        Fill(dc, {r.left, r.top, r.left + layout.Margin(), r.bottom}, colours.shade);
    }
    RECT name = ToRect(layout.NameCell(row));
    const bool focused = grid.FocusItem() == item.id;
    if (focused) Fill(dc, name, colours.focusBackground);
    name.left += 2;
    Text(dc, item.name, name, focused ? colours.focusText : colours.nameText, DT_END_ELLIPSIS);
    PaintValue(dc, bold, grid, item, ToRect(layout.ValueCell(row)));
    // The lines come after the fills, which would otherwise cover them where they cross the strip
    // or a focused name.
    HPEN pen = CreatePen(PS_SOLID, 1, colours.shade);
    const HGDIOBJ old = SelectObject(dc, pen);
    if (grid.Flags().rowLines) {
        // The bottom edge is exclusive, so the row's own last pixel line is one above it.
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.right, r.bottom - 1);
    }
    if (grid.Flags().splitLine) {
        MoveToEx(dc, layout.Split(), r.top, nullptr);
        LineTo(dc, layout.Split(), r.bottom);
    }
    // GDI does not delete a pen while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
    // Drawn last, so that the button lies over the value text and the lines.
    if (focused && grid.ShowsButton()) PaintButton(dc, grid, row);
}

}  // namespace

void PaintPropertyGrid(HWND window, HDC dc, HFONT font, CPropertyGrid& grid) {
    const HGDIOBJ oldFont = SelectObject(dc, font);
    // Needs the font selected above, and must precede every use of the layout below.
    SendMetrics(window, dc, grid);
    RECT client{};
    GetClientRect(window, &client);
    // Items do not fill their value cells, so this fill is what clears the previous text there.
    Fill(dc, client, grid.Colours().background);
    SetBkMode(dc, TRANSPARENT);
    LOGFONTW description{};
    // The bold font is the given one with only its weight changed, so both share face and size.
    GetObjectW(font, sizeof description, &description);
    description.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&description);
    const auto& layout = grid.Layout();
    // Goes one row beyond a page where there is one: first row 5 with 10 rows a page paints rows 5
    // to 15 out of 100, but stops at row 11 when there are 12.
    const int last = std::min(layout.RowCount(), layout.FirstRow() + layout.PageRows() + 1);
    for (int row = layout.FirstRow(); row < last; ++row) {
        if (layout.Rows()[static_cast<std::size_t>(row)].IsSection()) {
            PaintSection(dc, bold, grid, row);
        } else {
            PaintItem(dc, bold, grid, row);
        }
    }
    // With the caller's font back in place the bold one can be deleted; `font` itself remains the
    // caller's.
    SelectObject(dc, oldFont);
    DeleteObject(bold);
}

}  // namespace win32view
