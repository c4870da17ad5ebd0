// The inventory screen on the real hub: the frame after a 99-item bulk sale with the screen open
// (the confirm, its one immediate refresh, the removals' refresh and the save of the next frame).
// Goal: under 16.7 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "ui/inventory_world.h"

namespace {

struct Screen : testing_support::InventoryScreenTest {
    Screen() {
        SetUp();
        Load(testing_support::PlayerNode({testing_support::HeroJson(1)}, 0, 4, {}, 1000, 100));
        Open();
    }
    void TestBody() override {}

    // 99 free Rare items and the bulk sale offered for them.
    void Offer() {
        auto branch = std::make_shared<game::InventoryData>();
        branch->inventorySize = 100;
        for (int i = 0; i < 99; ++i) {
            game::ItemInstance item(i % 2 == 0 ? 201 : 202);
            item.enhanceLevel = i % 7;
            branch->items.push_back(item);
        }
        Inventory().SetInventoryData(branch);
        Ui().ShowBulkSellConfirm(Inventory().Inventory().front());
    }
    [[nodiscard]] bool Emptied() const { return Inventory().Inventory().empty(); }
    void SellAndStep() {
        engine::ui::UiDriver::Click(game::FieldScreenPaths::SimplePopupConfirm);
        Step();
    }
};

void BM_Inventory_FrameAfterBulkSaleOf99(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        state.PauseTiming();
        screen.Offer();
        state.ResumeTiming();
        screen.SellAndStep();
    }
    if (!screen.Emptied()) state.SkipWithError("the sale left items");
}
BENCHMARK(BM_Inventory_FrameAfterBulkSaleOf99)->Unit(benchmark::kMillisecond);

}  // namespace
