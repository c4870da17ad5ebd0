// Cell placement of a grid, its column count and the size it reports.
#include "engine/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_rebuilder.h"
#include "layout_test_helpers.h"
#include "support/ui_world.h"

namespace {

using engine::Vector2;
using engine::ui::GridLayoutGroup;
using engine::ui::RectOffset;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using testing_support::UiWorld;

// Lays out grids from a table of settings and checks the size and place of chosen cells and the
// size that the grid reports. The same rows drive one test that rebuilds the layout at once; a
// second test lets a ContentSizeFitter turn the reported height into the real one during a canvas
// update. Offsets count from the group's top left corner, with y growing downwards.
struct GridRow {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    // Counts columns or rows, depending on the constraint; the flexible row passes 0 because its
    // columns come from the width.
    int constraintCount;
    Vector2 cellSize, spacing;
    RectOffset padding;
    TextAnchor alignment;
    float width;  // of the group
    int children;
    std::vector<std::pair<int, Vector2>> expected;  // child index -> offset from the group's top left
    // Size of the whole block with padding, which may differ from the group's actual width.
    Vector2 preferred;
};

const std::vector<GridRow>& Rows() {
    // Worked numbers: in the roster, child 6 is column 1 of row 1, at 20 + 180 = 200 and 20 + 220
    // = 240. Centring uses the three filled columns, 520 wide: (960 - 520) / 2 + 20 = 240, yet the
    // preferred width still counts all five. Flexible fits three columns, as 3 * 100 + 2 * 10 =
    // 320 goes into 330 and a fourth does not. Five children in two fixed rows need three columns,
    // filled row by row, so child 3 starts the second row.
    static const std::vector<GridRow> rows = {
        {"the roster grid: five columns of 160 x 200, gaps and margins of 20", GridLayoutGroup::Constraint::FixedColumnCount,
         5, {160, 200}, {20, 20}, {20, 20, 20, 20}, TextAnchor::UpperLeft, 920, 7,
         {{0, {20, 20}}, {4, {740, 20}}, {5, {20, 240}}, {6, {200, 240}}}, {920, 460}},
        {"the inventory grid: seven columns of 125, gaps of 15", GridLayoutGroup::Constraint::FixedColumnCount, 7,
         {125, 125}, {15, 15}, {}, TextAnchor::UpperLeft, 965, 100,
         {{0, {0, 0}}, {6, {840, 0}}, {7, {0, 140}}, {99, {140, 1960}}}, {965, 2085}},
        {"a short last row stays on the left", GridLayoutGroup::Constraint::FixedColumnCount, 3, {100, 50}, {10, 5}, {},
         TextAnchor::UpperLeft, 320, 4, {{3, {0, 55}}}, {320, 105}},
        {"centred: the block of used columns sits in the middle", GridLayoutGroup::Constraint::FixedColumnCount, 5,
         {160, 200}, {20, 20}, {20, 20, 20, 20}, TextAnchor::UpperCenter, 1000, 3, {{0, {240, 20}}, {2, {600, 20}}},
         {920, 240}},
        {"flexible: as many columns as the width holds", GridLayoutGroup::Constraint::Flexible, 0, {100, 100}, {10, 10},
         {}, TextAnchor::UpperLeft, 330, 7, {{2, {220, 0}}, {3, {0, 110}}, {6, {0, 220}}}, {320, 320}},
        {"fixed rows: columns follow from the count", GridLayoutGroup::Constraint::FixedRowCount, 2, {50, 50}, {0, 0}, {},
         TextAnchor::UpperLeft, 500, 5, {{2, {100, 0}}, {3, {0, 50}}, {4, {50, 50}}}, {150, 100}},
    };
    return rows;
}

TEST(GridLayoutGroup, PlacesCellsRowByRowAndReportsTheBlockSize) {
    for (const GridRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        UiWorld ui;
        // The height of 100 is no limit: the inventory grid runs to 2085 and is still placed in
        // full.
        RectTransform& content = engine::ui::CreateElement("Content", ui.root(), {row.width, 100});
        auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
        grid.SetConstraint(row.constraint);
        grid.SetConstraintCount(row.constraintCount);
        grid.SetCellSize(row.cellSize);
        grid.SetSpacing(row.spacing);
        grid.SetPadding(row.padding);
        grid.SetChildAlignment(row.alignment);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < row.children; ++i) {
            // The odd size of 7 x 7 matches no row, so the size check below proves that the grid
            // has resized the cell.
            cells.push_back(&engine::ui::CreateElement("Cell", content.gameObject().transform(), {7, 7}));
        }
        // Places the cells right away, so that their rectangles can be read without a frame.
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        for (const auto& [index, offset] : row.expected) {
            SCOPED_TRACE(index);
            const RectTransform& cell = *cells[static_cast<std::size_t>(index)];
            EXPECT_EQ(cell.rect().size(), row.cellSize);
            EXPECT_EQ(ui_test::OffsetFromParentTopLeft(cell), offset);
        }
        EXPECT_EQ(Vector2(grid.preferredWidth(), grid.preferredHeight()), row.preferred);
    }
}

TEST(GridLayoutGroup, ContentSizeFitterTakesTheGridsHeightAtTheNextCanvasUpdate) {
    UiWorld ui;
    RectTransform& content = engine::ui::CreateElement("Content", ui.root(), {920, 0});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(5);
    grid.SetCellSize({160, 200});
    grid.SetSpacing({20, 20});
    grid.SetPadding({20, 20, 20, 20});
    // Fits just the height; the width stays at the 920 given above, which is what five columns
    // need.
    content.gameObject().AddComponent<engine::ui::ContentSizeFitter>().SetVerticalFit(
        engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 11; ++i) engine::ui::CreateElement("Cell", content.gameObject().transform());

    ui.world.Step(0.1f);
    // Eleven cells in five columns take three rows: 40 of padding, 600 of cells and 40 of gaps,
    // 680 in all.
    EXPECT_EQ(content.rect().height, 40.0f + 3 * 200 + 2 * 20);

    // An inactive cell takes no place: ten cells need two rows.
    content.gameObject().transform().GetChild(10).gameObject().SetActive(false);
    // Updates the layout without running a frame; deactivating the cell must have marked the grid
    // for it.
    engine::ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(content.rect().height, 40.0f + 2 * 200 + 20);
}

}  // namespace
