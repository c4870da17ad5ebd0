// UI layout and hit-testing: an inventory-sized grid of 100 cells (each cell an image with an
// icon, a level text and a lock mark), rebuilt as a screen does after a refresh.
#include <benchmark/benchmark.h>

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

void BM_Grid100_RebuildImmediate(benchmark::State& state) {
    Inventory inv;
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(inv.grid);
        benchmark::DoNotOptimize(inv.grid.rect());
    }
}
BENCHMARK(BM_Grid100_RebuildImmediate);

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
