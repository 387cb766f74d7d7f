/*
 * Flattens the sections into a list of visible rows and derives the scroll range, hit tests and
 * cell rectangles from it. Rows hold indexes into the sections, so Build must run again after
 * items are added, removed or reordered, or a section is collapsed or expanded. Scroll changes go
 * through ScrollTo, which keeps the first row in range; rectangles are relative to that row.
 */
#include "widgets/GridLayout.h"

#include <algorithm>

namespace widgets::Property {
namespace {

constexpr int kMinColumn = 8;  // pixels each column keeps while the split is dragged

}  // namespace

bool Contains(const kit::Rect& r, int x, int y) {
    // The right and bottom edges are outside, so neighbouring rectangles never both claim a point.
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

void GridLayout::Build(const std::vector<GridSection>& sections) {
    rows_.clear();
    for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
        const GridSection& section = sections[static_cast<std::size_t>(s)];
        rows_.push_back({s, -1});
        if (section.collapsed) continue;
        for (int i = 0; i < static_cast<int>(section.items.size()); ++i) rows_.push_back({s, i});
    }
    // Fewer rows can leave the old position too far down: with pages of 10, first row 30 becomes 2
    // when 12 rows remain.
    ScrollTo(first_);
}

void GridLayout::SetMetrics(const GridMetrics& metrics) {
    metrics_ = metrics;
    // PageRows and RowAt divide by the row height, so it must not be 0.
    metrics_.rowHeight = std::max(1, metrics_.rowHeight);
    // Later size changes leave the split where it is.
    if (!measured_) split_ = metrics_.width / 2;
    measured_ = true;
    ScrollTo(first_);
}

int GridLayout::RowOfItem(int section, int item) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const GridRow& r) {
        return r.section == section && r.item == item;
    });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int GridLayout::PageRows() const {
    // Counts whole rows only: 100 pixels at 16 per row give 6.
    return std::max(1, metrics_.height / metrics_.rowHeight);
}

int GridLayout::MaxFirstRow() const {
    return std::max(0, RowCount() - PageRows());
}

void GridLayout::ScrollTo(int row) {
    first_ = std::clamp(row, 0, MaxFirstRow());
}

bool GridLayout::ScrollBarShown() const {
    // The wider type keeps the product from overflowing.
    return static_cast<long long>(RowCount()) * metrics_.rowHeight > metrics_.height;
}

void GridLayout::EnsureVisible(int row) {
    if (row < first_) {
        ScrollTo(row);
    } else if (row >= first_ + PageRows()) {
        // Makes `row` the last whole row: with 6 per page, row 8 puts row 3 first.
        ScrollTo(row - PageRows() + 1);
    }
}

int GridLayout::ValueRight() const {
    return metrics_.width - (ScrollBarShown() ? metrics_.scrollBarWidth : 0);
}

void GridLayout::SetSplit(int x) {
    const int low = Margin() + kMinColumn;
    // In a very narrow grid the upper limit would fall below the lower one, which std::clamp does
    // not allow.
    const int high = std::max(low, ValueRight() - kMinColumn);
    split_ = std::clamp(x, low, high);
}

std::optional<int> GridLayout::RowAt(int y) const {
    // Division rounds toward zero, so without this test y = -5 would hit the first row.
    if (y < 0) return std::nullopt;
    const int row = first_ + y / metrics_.rowHeight;
    if (row >= RowCount()) return std::nullopt;
    return row;
}

kit::Rect GridLayout::RowRect(int row) const {
    return {0, (row - first_) * metrics_.rowHeight, ValueRight(), metrics_.rowHeight};
}

kit::Rect GridLayout::NameCell(int row) const {
    const kit::Rect r = RowRect(row);
    return {Margin(), r.y, split_ - Margin(), r.height};
}

kit::Rect GridLayout::ValueCell(int row) const {
    const kit::Rect r = RowRect(row);
    // The one pixel skipped is the split line. The width stops at 0 when the split lies beyond the
    // right edge.
    return {split_ + 1, r.y, std::max(0, ValueRight() - split_ - 1), r.height};
}

kit::Rect GridLayout::ButtonRect(int row) const {
    const kit::Rect r = RowRect(row);
    return {ValueRight() - r.height, r.y, r.height, r.height};
}

kit::Rect GridLayout::ExpandBox(int row) const {
    const kit::Rect r = RowRect(row);
    return {0, r.y, Margin(), r.height};
}

}  // namespace widgets::Property
