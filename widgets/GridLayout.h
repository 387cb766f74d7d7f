#pragma once
// The rows of the property grid from top to bottom, the scroll position, and where a point
// falls: which row, which cell, the split line, a section's expand box.

#include <optional>
#include <vector>

#include "kit/Template.h"
#include "widgets/GridItem.h"

namespace widgets::Property {

// A row: a section title (item -1) or an item of an expanded section, as indexes.
struct GridRow {
    int section = 0;
    int item = -1;
    bool IsSection() const { return item < 0; }
};

// Pixel sizes the view measures: client area, row height (text height of "Gg" + 1) and the
// width of a vertical scroll bar.
struct GridMetrics {
    int width = 300;
    int height = 300;
    int rowHeight = 16;
    int scrollBarWidth = 16;
};

class GridLayout {
  public:
    // Rows of `sections`; the scroll position is kept within the new rows.
    void Build(const std::vector<GridSection>& sections);
    void SetMetrics(const GridMetrics& metrics);
    const GridMetrics& Metrics() const { return metrics_; }

    const std::vector<GridRow>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The row of an item or of a section title, -1 when not shown.
    int RowOfItem(int section, int item) const;

    // Scrolling in whole rows.
    int FirstRow() const { return first_; }
    void ScrollTo(int row);
    int MaxFirstRow() const;
    int PageRows() const;  // rows that fit in the client height, at least 1
    bool ScrollBarShown() const;
    // Brings `row` into view with the fewest rows scrolled.
    void EnsureVisible(int row);

    // Width of the shaded strip at the left of every row (the expand box of a section).
    int Margin() const { return metrics_.rowHeight; }
    // Right edge of the value column (left of the scroll bar when it is shown).
    int ValueRight() const;
    int Split() const { return split_; }
    // Kept between the margin and the right edge with a few pixels of each column left.
    void SetSplit(int x);

    // The row under y (client pixels), or none.
    std::optional<int> RowAt(int y) const;
    kit::Rect RowRect(int row) const;
    kit::Rect NameCell(int row) const;
    kit::Rect ValueCell(int row) const;
    // The square button at the right end of the value cell.
    kit::Rect ButtonRect(int row) const;
    kit::Rect ExpandBox(int row) const;

  private:
    GridMetrics metrics_;
    std::vector<GridRow> rows_;
    int first_ = 0;
    int split_ = GridMetrics{}.width / 2;
    bool measured_ = false;  // the first metrics put the split at half their width
};

bool Contains(const kit::Rect& r, int x, int y);

}  // namespace widgets::Property
