// Grid placement: cells row by row from the upper left.
#include "engine/ui/grid_layout_group.h"

#include <cmath>

#include "engine/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
// Places children in equal cells, row by row, and reports the size this takes to the layout pass.
// ColumnCount turns the constraint, or the available width, into a number of columns, and cell
// positions follow from it. In flexible mode the row count depends on the width, so the width has
// to be settled before the vertical size is calculated.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::SetCellSize(Vector2 value) {
    if (ChangeValue(cellSize_, value)) SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 value) {
    if (ChangeValue(spacing_, value)) SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint value) {
    if (ChangeValue(constraint_, value)) SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int value) {
    // At least 1, because ColumnCount divides by this count.
    value = value < 1 ? 1 : value;
    if (ChangeValue(constraintCount_, value)) SetDirty();
}

int GridLayoutGroup::ColumnCount(int childCount) const {
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return constraintCount_;
        case Constraint::FixedRowCount:
            // Rounds up so that every child has a cell: 7 children in 3 rows need (7 + 3 - 1) / 3
            // = 3 columns.
            return childCount > 0 ? CeilDiv(childCount, constraintCount_) : 1;
        case Constraint::Flexible:
            break;
    }
    const float step = cellSize_.x + spacing_.x;
    // Negative spacing can cancel the cell width; this avoids dividing by zero or less and puts
    // all children in one row.
    if (step <= 0.0f) return childCount > 0 ? childCount : 1;
    // The last cell has no gap after it, so one spacing is added back before dividing: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns.
    const float width = rectTransform().rect().width - padding().horizontal();
    // A hair of slack so that a width made for n cells holds n despite rounding.
    const int fits = Mathf::FloorToInt((width + spacing_.x + 0.001f) / step);
    // A group narrower than one cell still gets a column, which also keeps later divisions by the
    // column count valid.
    return fits < 1 ? 1 : fits;
}

int GridLayoutGroup::RowCount(int childCount) const {
    if (constraint_ == Constraint::FixedRowCount) return constraintCount_;
    return CeilDiv(childCount, ColumnCount(childCount));
}

namespace {
float Span(int cells, float cell, float gap) {
    // There is one gap fewer than cells: 3 cells of 100 with gaps of 10 span 320. Zero cells give
    // 0, not a negative gap.
    return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint_ == Constraint::Flexible) {
        // Prefers a nearly square grid, so 7 children ask for 3 columns. The minimum stays at one
        // column, since a flexible grid can wrap.
        preferredColumns = n > 0 ? static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))) : 1;
    } else {
        minColumns = ColumnCount(n);
        preferredColumns = minColumns;
    }
    // An empty group asks for its padding alone.
    if (n == 0) minColumns = preferredColumns = 0;
    const float pad = padding().horizontal();
    SetLayoutInputForAxis(pad + Span(minColumns, cellSize_.x, spacing_.x),
                          pad + Span(preferredColumns, cellSize_.x, spacing_.x), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    const int rows = n > 0 ? RowCount(n) : 0;
    const float height = padding().vertical() + Span(rows, cellSize_.y, spacing_.y);
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int columns = ColumnCount(n);
    const int rows = CeilDiv(n, columns);
    // Only occupied columns count for the start offset: 2 children in a 5-column grid are aligned
    // as a block of 2 cells.
    const int usedColumns = columns < n ? columns : n;
    const float required = axis == 0 ? Span(usedColumns, cellSize_.x, spacing_.x) : Span(rows, cellSize_.y, spacing_.y);
    const float start = GetStartOffset(axis, required);
    const float step = cellSize_[axis] + spacing_[axis];
    for (int i = 0; i < n; ++i) {
        // Remainder gives the column and quotient the row: with 3 columns, child 4 lands in column
        // 1 of row 1, counting from 0.
        const int cell = axis == 0 ? i % columns : i / columns;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis, start + step * static_cast<float>(cell),
                          cellSize_[axis]);
    }
}

}  // namespace engine::ui
