// The hero screen and the inventory open together on the real hub and the shipped catalogue,
// with a full roster of 100 heroes in 100 slots: one equip on the shown hero from the inventory
// and the frame after it (the hero screen rebuilds its 100 grid cells and redraws the detail
// panel, the inventory refreshes its cells). Goal: under 16.7 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "persistence/item_manager.h"
#include "ui/hero_screen_world.h"

namespace {

struct Screens : testing_support::HeroScreenTest {
    Screens() {
        SetUp();
        std::vector<nlohmann::json> heroes;
        for (int i = 0; i < 100; ++i) heroes.push_back(testing_support::HeroJson(1 + i % 9, i % 5, {{"skills", {{"1", 2}}}}));
        Load(testing_support::PlayerNode(heroes, 0, 100, {testing_support::ItemJson(104, 3)}, 1000, 20));
        Open();
        engine::ui::UiDriver::Click(game::HeroManagementPaths::InDetail("Equipment/Armor"));
        item = Inventory().Inventory().front().instanceId;
    }
    void TestBody() override {}

    [[nodiscard]] bool BothOpen() const { return Ui().IsOpen() && screen->inventory->IsOpen(); }
    [[nodiscard]] std::size_t Cells() const { return Grid().Slots().size(); }
    bool EquipAndStep() {
        const bool equipped = game::ItemManager::Instance()->EquipItem(item, 0);
        Step();
        return equipped;
    }
    void Unequip() { (void)game::ItemManager::Instance()->UnequipItem(item); }

    std::string item;
};

void BM_HeroScreen_EquipWithBothScreensOpenOn100Slots(benchmark::State& state) {
    Screens screens;
    if (!screens.BothOpen() || screens.Cells() != 100) {
        state.SkipWithError("the screens are not set up");
        return;
    }
    bool equipped = true;
    for (auto _ : state) {
        equipped = screens.EquipAndStep() && equipped;
        state.PauseTiming();
        screens.Unequip();
        state.ResumeTiming();
    }
    if (!equipped) state.SkipWithError("an equip was refused");
}
BENCHMARK(BM_HeroScreen_EquipWithBothScreensOpenOn100Slots)->Unit(benchmark::kMillisecond);

}  // namespace
