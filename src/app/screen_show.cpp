// Reading screens for `--show`.
#include "app/screen_show.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <functional>
#include <map>
#include <ostream>
#include <string_view>

#include "engine/ui/rich_text.h"
#include "engine/ui/ui_driver.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "ui/hero_stats_text_builder.h"
#include "ui/field_screen.h"
#include "ui/inventory_slot.h"
#include "ui/field_selection_ui.h"
#include "ui/inventory_ui.h"
#include "ui/shop_ui.h"

namespace app {

namespace {

using engine::ui::UiDriver;

std::string TextAt(std::string_view path) {
    return UiDriver::TryFind(path) != nullptr ? UiDriver::VisibleText(path) : std::string("(none)");
}

// "hud: Lv.3 (50.00%) | field - | Peace | gold 1,000 | cash 50 | battery 38% | 21:05"; the
// battery only when the device tells it, the PvP label only while the toggle shows.
std::string HudLine() {
    using Paths = game::FieldScreenPaths;
    if (UiDriver::TryFind(Paths::Hud) == nullptr) return "hud: not on screen";
    std::string line = fmt::format("hud: {} | field {}", TextAt(Paths::ExpText), TextAt(Paths::FieldNameText));
    line += " | " + (UiDriver::IsShown(Paths::PvPModeButton) ? TextAt(Paths::PvPModeButtonText) : std::string("no PvP toggle"));
    line += fmt::format(" | gold {} | cash {}", TextAt(Paths::GoldText), TextAt(Paths::CashText));
    if (UiDriver::TryFind(Paths::BatteryText) != nullptr && UiDriver::IsShown(Paths::BatteryText)) {
        line += " | battery " + UiDriver::VisibleText(Paths::BatteryText);
    }
    line += " | " + TextAt(Paths::TimeText);
    return line;
}

// "inventory: 3 / 5", opened from its button, then one line per filled cell as its tap shows the
// tooltip: "inventory cell 0: +2 Sword | Rare - Main weapon". Closed again afterwards.
std::string InventoryLines() {
    using Paths = game::InventoryPaths;
    if (UiDriver::TryFind(game::FieldScreenPaths::InventoryButton) == nullptr) return "inventory: not on screen";
    if (!UiDriver::TryClick(game::FieldScreenPaths::InventoryButton)) return "inventory: its button is covered";
    std::string lines = "inventory: " + TextAt(Paths::SlotCountText);
    game::InventoryUI* inventory = game::InventoryUI::Instance();
    if (inventory != nullptr) {
        for (const auto& cell : inventory->Slots()) {
            const game::InventorySlot* slot = cell.Get();
            if (slot == nullptr || slot->GetItem() == nullptr) continue;
            const std::string path = Paths::Slot(slot->Index());
            if (!UiDriver::TryClick(path)) {
                lines += fmt::format("\ninventory cell {}: covered", slot->Index());
                continue;
            }
            lines += fmt::format("\ninventory cell {}: {} | {}", slot->Index(), TextAt(Paths::TooltipName),
                                 TextAt(Paths::TooltipType));
        }
        inventory->CloseInventory();
    }
    return lines;
}

// "fields: 10 rows", opened from its button, then one line per row: "fields row 1: Frost Hollow |
// Required Lv. 5 | 500 G | Move | locked" (or "open"). Closed again afterwards.
std::string FieldLines() {
    using Paths = game::FieldSelectionPaths;
    if (!UiDriver::TryClick(game::FieldScreenPaths::FieldsButton)) return "fields: not on screen";
    game::FieldSelectionUI* screen = game::FieldScreen::Instance() != nullptr ? game::FieldScreen::Instance()->fieldSelection.Get() : nullptr;
    if (screen == nullptr) return "fields: not on screen";
    const std::size_t count = screen->Rows().size();
    std::string lines = count == 0 ? std::string("fields: no rows (no field session)") : fmt::format("fields: {} rows", count);
    for (int row = 0; row < static_cast<int>(count); ++row) {
        lines += fmt::format("\nfields row {}: {} | {} | {} | {} | {}", row, TextAt(Paths::RowName(row)), TextAt(Paths::RowLevel(row)),
                             TextAt(Paths::RowCost(row)), TextAt(Paths::RowButton(row)),
                             UiDriver::IsShown(Paths::RowLock(row)) ? "locked" : "open");
    }
    screen->CloseUI();
    return lines;
}

// "shop: cash 50", opened from its button, then each section's grade, first offer, price and,
// for the gold hero, its cool-down: "shop hero for gold: Common | Knight | 300,000 | ready".
std::string ShopLines() {
    using Paths = game::ShopPaths;
    if (!UiDriver::TryClick(game::FieldScreenPaths::ShopButton)) return "shop: not on screen";
    std::string lines = "shop: cash " + TextAt(Paths::CashText);
    const std::string cooldown = UiDriver::IsShown(Paths::HeroGoldCooldown) ? TextAt(Paths::HeroGoldCooldown) : "ready";
    lines += fmt::format("\nshop hero for gold: {} | {} | {} | {}", TextAt(Paths::HeroGoldGrade), TextAt(Paths::HeroGoldSelection),
                         TextAt(Paths::HeroGoldPrice), cooldown);
    lines += fmt::format("\nshop hero for cash: {} | {} | {}", TextAt(Paths::HeroCashGrade), TextAt(Paths::HeroCashSelection),
                         TextAt(Paths::HeroCashPrice));
    lines += fmt::format("\nshop item for cash: {} | {} | {}", TextAt(Paths::EquipmentGrade), TextAt(Paths::EquipmentSelection),
                         TextAt(Paths::EquipmentPrice));
    lines += fmt::format("\nshop lucky box: {} | {} | {}", TextAt(Paths::LuckyGoldGrade), TextAt(Paths::LuckyGoldAmount),
                         TextAt(Paths::LuckyGoldPrice));
    if (game::FieldScreen* field = game::FieldScreen::Instance(); field != nullptr && field->shop.Get() != nullptr) {
        field->shop->Close();
    }
    return lines;
}

// "hero:" and the current hero's stats text without its colour markup.
std::string HeroLines() {
    game::DataManager* hub = game::DataManager::Instance();
    game::HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    if (roster == nullptr) return "hero: no player data";
    const std::int32_t index = roster->LastUsedHeroIndex();
    auto& heroes = roster->Heroes();
    if (index < 0 || static_cast<std::size_t>(index) >= heroes.size() || heroes[static_cast<std::size_t>(index)] == nullptr) {
        return "hero: no current hero";
    }
    game::HeroStatsTextBuilder builder;
    std::string text = engine::ui::RichText::StripMarkup(
        builder.CalculateStatsText(index, heroes[static_cast<std::size_t>(index)].get()));
    if (text.empty()) return "hero: not in the catalogue";
    if (text.back() == '\n') text.pop_back();
    return "hero:\n" + text;
}

const std::map<std::string, std::function<std::string()>, std::less<>>& Readers() {
    static const std::map<std::string, std::function<std::string()>, std::less<>> readers = {
        {"fields", FieldLines}, {"hero", HeroLines}, {"hud", HudLine}, {"inventory", InventoryLines}, {"shop", ShopLines}};
    return readers;
}

}  // namespace

const std::vector<std::string>& ShowableScreens() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, reader] : Readers()) all.push_back(name);
        return all;
    }();
    return names;
}

void PrintScreens(engine::World& world, const std::vector<std::string>& names, std::ostream& out) {
    engine::WorldScope scope(world);
    for (const std::string& name : names) {
        const auto reader = Readers().find(name);
        if (reader == Readers().end()) continue;  // the command line refuses other names
        fmt::print(out, "{}\n", reader->second());
    }
}

}  // namespace app
