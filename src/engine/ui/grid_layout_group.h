// Places its children in a grid of equal cells, row by row from the upper left: `cellSize`
// each, `spacing` between cells, inside the padding. The column count is fixed
// (FixedColumnCount), follows from a fixed row count (FixedRowCount), or is as many as the width
// holds (Flexible). The cells as a block are placed by the alignment. The group reports the size
// the block needs with its padding as its layout size, so a content-size fitter can size it.
#pragma once

#include <cstdint>

#include "engine/ui/layout_group.h"
#include "engine/vector2.h"

namespace engine::ui {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint : std::uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;

    [[nodiscard]] Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value);
    [[nodiscard]] Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 value);
    [[nodiscard]] Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint value);
    // At least 1.
    [[nodiscard]] int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int value);

    // Columns and rows for `childCount` children at the group's current width.
    [[nodiscard]] int ColumnCount(int childCount) const;
    [[nodiscard]] int RowCount(int childCount) const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine::ui
