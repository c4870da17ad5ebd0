// Reading screens for `--show`.
#include "app/screen_show.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <functional>
#include <map>
#include <ostream>
#include <string_view>

#include "engine/ui/dropdown.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_driver.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "ui/hero_stats_text_builder.h"
#include "ui/field_screen.h"
#include "ui/inventory_slot.h"
#include "ui/idle_mode_ui.h"
#include "ui/inventory_ui.h"
#include "ui/settings_ui.h"
#include "ui/sub_menu_ui.h"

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

// "settings: music 100% | effects 40% | my damage on | party damage on | skill effects off |
// hit effects on | chat 3 | language English", opened from the sub-menu and closed again.
std::string SettingsLine() {
    using Paths = game::SettingsPaths;
    if (UiDriver::TryFind(game::SubMenuPaths::OpenButton) == nullptr) return "settings: not on screen";
    if (!UiDriver::TryClick(game::SubMenuPaths::OpenButton) || !UiDriver::TryClick(game::SubMenuPaths::SettingsButton)) {
        return "settings: the sub-menu is covered";
    }
    auto onOff = [](std::string_view path) {
        const auto* toggle = UiDriver::TryFind(path) != nullptr ? &UiDriver::Get<engine::ui::Toggle>(path) : nullptr;
        return toggle == nullptr ? "(none)" : toggle->isOn() ? "on" : "off";
    };
    std::string language = "(none)";
    if (UiDriver::TryFind(Paths::LanguageDropdown) != nullptr) {
        language = UiDriver::Get<engine::ui::Dropdown>(Paths::LanguageDropdown).selectedText();
    }
    std::string line = fmt::format(
        "settings: music {} | effects {} | my damage {} | party damage {} | skill effects {} | hit effects {} | chat {} | "
        "language {}",
        TextAt(Paths::BgmValueText), TextAt(Paths::SfxValueText), onOff(Paths::LocalHeroDamageToggle),
        onOff(Paths::PartyHeroDamageToggle), onOff(Paths::SkillEffectsToggle), onOff(Paths::HitEffectsToggle),
        TextAt(Paths::ChatSizeValueText), language);
    if (game::SettingsUI* settings = game::SettingsUI::Instance()) settings->Close();
    return line;
}

const std::map<std::string, std::function<std::string()>, std::less<>>& Readers() {
    static const std::map<std::string, std::function<std::string()>, std::less<>> readers = {
        {"hero", HeroLines}, {"hud", HudLine}, {"inventory", InventoryLines}, {"settings", SettingsLine}};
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

bool EnterIdleModeFromSubMenu(engine::World& world) {
    engine::WorldScope scope(world);
    if (UiDriver::TryFind(game::SubMenuPaths::OpenButton) == nullptr || !UiDriver::TryClick(game::SubMenuPaths::OpenButton)) {
        return false;
    }
    if (!UiDriver::IsShown(game::SubMenuPaths::MenuContainer)) return false;  // not started yet
    if (!UiDriver::TryClick(game::SubMenuPaths::IdleModeButton)) return false;
    const game::IdleModeUI* idle = game::IdleModeUI::Instance();
    return idle != nullptr && idle->IsIdleModeActive();
}

void PrintIdleOverlay(engine::World& world, std::ostream& out) {
    using Paths = game::IdleModePaths;
    engine::WorldScope scope(world);
    game::IdleModeUI* idle = game::IdleModeUI::Instance();
    if (idle == nullptr || !idle->IsIdleModeActive()) {
        fmt::print(out, "idle: not on\n");
        return;
    }
    idle->RefreshIdleDisplay();
    std::string line = fmt::format("idle: {} | gold {}", TextAt(Paths::DurationText), TextAt(Paths::GoldAmountText));
    static constexpr std::string_view kNames[] = {"Normal", "Rare", "Legendary", "Mythic"};
    for (std::size_t i = 0; i < game::IdleModeUI::kRarities.size(); ++i) {
        const game::ItemRarity rarity = game::IdleModeUI::kRarities[i];
        std::string count = "0";  // a hidden slot: nothing of that rarity
        if (UiDriver::TryFind(Paths::ItemSlot(rarity)) != nullptr && UiDriver::IsShown(Paths::ItemSlot(rarity))) {
            count = TextAt(Paths::CountText(rarity));
            if (!count.empty() && count.front() == 'x') count.erase(0, 1);
        }
        line += fmt::format(" | {} {}", kNames[i], count);
    }
    line += fmt::format(" | field {} | {}", TextAt(Paths::FieldNameText), TextAt(Paths::AccountLevelText));
    fmt::print(out, "{}\n", line);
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
