// UI layout and hit-testing: an inventory-sized grid of 100 cells (each cell an image with an
// icon, a level text and a lock mark), rebuilt as a screen does after a refresh.
//
// The rebuild is measured beside two floors (see paired.h), both computing the same placements
// with no layout interfaces and no change tracking (the grid's cell arithmetic, then each
// rectangle from its parent's, each Transform written once): a plain loop over the 401
// rectangles gathered beforehand, and a walk that finds them as a rebuild must, object by
// object through GetComponent. The bench checks that the floor lands every Transform where the
// rebuild does.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "paired.h"

namespace {

using namespace engine;
using namespace engine::ui;

struct Inventory {
    World world;
    WorldScope scope{world};
    GameObject& canvas = CreateCanvas("Canvas");
    RectTransform& grid = CreateElement("Grid", canvas.transform(), {965, 0});

    Inventory() {
        auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
        layout.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        layout.SetConstraintCount(7);
        layout.SetCellSize({125, 125});
        layout.SetSpacing({15, 15});
        grid.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 100; ++i) {
            Image& cell = CreateImage("Slot", grid.gameObject().transform());
            Transform& t = cell.gameObject().transform();
            CreateImage("Icon", t).rectTransform().StretchToParent();
            CreateText("Level", t, "+7", 20).rectTransform().SetAnchoredPosition({30, -40});
            CreateImage("Lock", t, Color::white(), {24, 24}).rectTransform().SetAnchoredPosition({40, 40});
        }
        Canvas::ForceUpdateCanvases();
    }
};

// The grid's placements by hand: what a rebuild of this tree cannot do without.
class GridFloor {
public:
    explicit GridFloor(Inventory& inv) {
        const GridLayoutGroup& layout = *inv.grid.gameObject().GetComponent<GridLayoutGroup>();
        columns = layout.constraintCount();
        cell = layout.cellSize();
        spacing = layout.spacing();
        grid = Of(inv.grid);
        parent = inv.grid.parentRect()->rect();
        Transform& t = inv.grid.gameObject().transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            Transform& c = t.GetChild(i);
            cells.push_back(Of(*c.gameObject().GetComponent<RectTransform>()));
            for (std::size_t j = 0; j < c.childCount(); ++j) {
                parts.push_back(Of(*c.GetChild(j).gameObject().GetComponent<RectTransform>()));
            }
            partsPerCell = c.childCount();
        }
    }

    void Place() {
        const Rect gridRect = PlaceIn(grid, parent, grid.anchoredPosition);
        std::size_t part = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Node& c = cells[i];
            const float column = static_cast<float>(static_cast<int>(i) % columns);
            const float row = static_cast<float>(static_cast<int>(i) / columns);
            // Anchored at the grid's upper left; the cell's pivot is its centre.
            const Vector2 at(column * (cell.x + spacing.x) + cell.x * c.pivot.x,
                             -row * (cell.y + spacing.y) - cell.y * (1.0f - c.pivot.y));
            c.anchorMin = c.anchorMax = Vector2::up();
            c.sizeDelta = cell;
            const Rect cellRect = PlaceIn(c, gridRect, at);
            for (std::size_t j = 0; j < partsPerCell; ++j, ++part) {
                Node& p = parts[part];
                PlaceIn(p, cellRect, p.anchoredPosition);
            }
        }
    }

    // The same placements found as a rebuild must find them: walking the grid's children and
    // theirs, each rectangle by GetComponent, its settings read from it.
    void PlaceByWalking(RectTransform& gridRect) {
        const Rect placedGrid = PlaceIn(Of(gridRect), parent, gridRect.anchoredPosition());
        Transform& t = gridRect.gameObject().transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            Transform& c = t.GetChild(i);
            Node cellNode = Of(*c.gameObject().GetComponent<RectTransform>());
            const float column = static_cast<float>(static_cast<int>(i) % columns);
            const float row = static_cast<float>(static_cast<int>(i) / columns);
            const Vector2 at(column * (cell.x + spacing.x) + cell.x * cellNode.pivot.x,
                             -row * (cell.y + spacing.y) - cell.y * (1.0f - cellNode.pivot.y));
            cellNode.anchorMin = cellNode.anchorMax = Vector2::up();
            cellNode.sizeDelta = cell;
            const Rect cellRect = PlaceIn(cellNode, placedGrid, at);
            for (std::size_t j = 0; j < c.childCount(); ++j) {
                const Node part = Of(*c.GetChild(j).gameObject().GetComponent<RectTransform>());
                PlaceIn(part, cellRect, part.anchoredPosition);
            }
        }
    }

    // True when every Transform is where the floor puts it.
    [[nodiscard]] bool Agrees() {
        std::vector<Vector3> before;
        Collect(before);
        Place();
        std::vector<Vector3> after;
        Collect(after);
        return before == after;
    }

private:
    struct Node {
        Transform* transform;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    static Node Of(RectTransform& r) {
        return {&r.gameObject().transform(), r.anchorMin(), r.anchorMax(), r.pivot(), r.anchoredPosition(), r.sizeDelta()};
    }
    static Rect PlaceIn(const Node& n, const Rect& parent, Vector2 anchoredPosition) {
        const Vector2 size = Vector2::Scale(parent.size(), n.anchorMax - n.anchorMin) + n.sizeDelta;
        const Vector2 reference = n.anchorMin + Vector2::Scale(n.anchorMax - n.anchorMin, n.pivot);
        const Vector2 local = parent.min() + Vector2::Scale(parent.size(), reference) + anchoredPosition;
        const Vector3 now = n.transform->localPosition();
        n.transform->SetLocalPosition({local.x, local.y, now.z});
        return Rect(-Vector2::Scale(n.pivot, size), size);
    }
    void Collect(std::vector<Vector3>& out) const {
        out.push_back(grid.transform->localPosition());
        for (const Node& n : cells) out.push_back(n.transform->localPosition());
        for (const Node& n : parts) out.push_back(n.transform->localPosition());
    }

    int columns = 1;
    Vector2 cell, spacing;
    Node grid{};
    Rect parent;
    std::vector<Node> cells;
    std::vector<Node> parts;
    std::size_t partsPerCell = 0;
};

void BM_Grid100_RebuildImmediate(benchmark::State& state) {
    Inventory inv;
    GridFloor floor(inv);
    if (!floor.Agrees()) {
        state.SkipWithError("the floor does not place the grid as the rebuild does");
        return;
    }
    bench::RunPaired(
        state,
        [&] {
            LayoutRebuilder::ForceRebuildLayoutImmediate(inv.grid);
            benchmark::ClobberMemory();
        },
        [&] {
            floor.Place();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Grid100_RebuildImmediate)->UseManualTime();

// Against the floor of a rebuild that has to find the tree: the same placements, walking the
// 401 objects and finding each rectangle by GetComponent.
void BM_Grid100_RebuildImmediateVsWalk(benchmark::State& state) {
    Inventory inv;
    GridFloor floor(inv);
    if (!floor.Agrees()) {
        state.SkipWithError("the floor does not place the grid as the rebuild does");
        return;
    }
    bench::RunPaired(
        state,
        [&] {
            LayoutRebuilder::ForceRebuildLayoutImmediate(inv.grid);
            benchmark::ClobberMemory();
        },
        [&] {
            floor.PlaceByWalking(inv.grid);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Grid100_RebuildImmediateVsWalk)->UseManualTime();

// A text change inside one cell: marked, then rebuilt by the canvas update.
void BM_Grid100_TextChangeThenCanvasUpdate(benchmark::State& state) {
    Inventory inv;
    Text& level = *inv.grid.gameObject().transform().GetChild(50).Find("Level")->gameObject().GetComponent<Text>();
    int n = 0;
    for (auto _ : state) {
        level.SetText(++n % 2 == 0 ? "+7" : "+8");
        Canvas::ForceUpdateCanvases();
    }
}
BENCHMARK(BM_Grid100_TextChangeThenCanvasUpdate);

void BM_Grid100_RaycastLastCell(benchmark::State& state) {
    Inventory inv;
    const auto corners = inv.grid.gameObject().transform().GetChild(99).gameObject().GetComponent<RectTransform>()->GetWorldCorners();
    const Vector2 point((corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f);
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastFirst(inv.world, point));
}
BENCHMARK(BM_Grid100_RaycastLastCell);

}  // namespace
