// Reading screens for `--show`.
#include "app/screen_show.h"

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <fmt/ranges.h>

#include <functional>
#include <map>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_driver.h"
#include "ui/hero_management_ui.h"
#include "ui/hero_list_panel.h"
#include "ui/hero_slot.h"
#include "ui/field_screen.h"
#include "ui/inventory_slot.h"
#include "ui/field_selection_ui.h"
#include "ui/idle_mode_ui.h"
#include "ui/inventory_ui.h"
#include "ui/settings_ui.h"
#include "ui/shop_ui.h"
#include "ui/sub_menu_ui.h"

namespace app {

namespace {

using engine::ui::UiDriver;

// Turns the game's screens into printable lines by using the UI as a player would: most readers
// click their screen open, read the texts on it and close it again, while the hud is read in
// place. One table maps names to readers and also supplies the names the command line accepts. The
// readers reach the UI through static calls that take no world, so the functions that are given a
// world open a WorldScope before using them. A screen that cannot be opened gives a short reason
// in place of its contents.
std::string TextAt(std::string_view path) {
    // A missing element reads as "(none)", so one absent text does not cost the rest of the line.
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
    // Looked up before the click, because a failed TryClick alone would not tell a missing button
    // from a covered one.
    if (UiDriver::TryFind(game::FieldScreenPaths::InventoryButton) == nullptr) return "inventory: not on screen";
    if (!UiDriver::TryClick(game::FieldScreenPaths::InventoryButton)) return "inventory: its button is covered";
    std::string lines = "inventory: " + TextAt(Paths::SlotCountText);
    game::InventoryUI* inventory = game::InventoryUI::Instance();
    if (inventory != nullptr) {
        for (const auto& cell : inventory->Slots()) {
            const game::InventorySlot* slot = cell.Get();
            // Empty cells are passed over, so the cell numbers printed may have gaps.
            if (slot == nullptr || slot->GetItem() == nullptr) continue;
            // The path is built from the slot's own index, not from its place in this loop.
            const std::string path = Paths::Slot(slot->Index());
            if (!UiDriver::TryClick(path)) {
                lines += fmt::format("\ninventory cell {}: covered", slot->Index());
                continue;
            }
            // The cells share one tooltip, so its texts must be read before the next cell is
            // tapped.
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
    // The screen is reached through the field screen's reference, and either may be absent. Both
    // cases give the same answer as a missing button.
    game::FieldSelectionUI* screen = game::FieldScreen::Instance() != nullptr ? game::FieldScreen::Instance()->fieldSelection.Get() : nullptr;
    if (screen == nullptr) return "fields: not on screen";
    // Taken once, before the rows are read, and used for both the heading and the loop. With no
    // rows the heading says so and the loop adds nothing.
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
    // The cool-down text is read only while it is shown; a hidden one means the gold hero can be
    // bought, printed as "ready".
    const std::string cooldown = UiDriver::IsShown(Paths::HeroGoldCooldown) ? TextAt(Paths::HeroGoldCooldown) : "ready";
    lines += fmt::format("\nshop hero for gold: {} | {} | {} | {}", TextAt(Paths::HeroGoldGrade), TextAt(Paths::HeroGoldSelection),
                         TextAt(Paths::HeroGoldPrice), cooldown);
    lines += fmt::format("\nshop hero for cash: {} | {} | {}", TextAt(Paths::HeroCashGrade), TextAt(Paths::HeroCashSelection),
                         TextAt(Paths::HeroCashPrice));
    lines += fmt::format("\nshop item for cash: {} | {} | {}", TextAt(Paths::EquipmentGrade), TextAt(Paths::EquipmentSelection),
                         TextAt(Paths::EquipmentPrice));
    lines += fmt::format("\nshop lucky box: {} | {} | {}", TextAt(Paths::LuckyGoldGrade), TextAt(Paths::LuckyGoldAmount),
                         TextAt(Paths::LuckyGoldPrice));
    // The field screen is needed here only to close the shop. Without it the lines already read
    // are still returned.
    if (game::FieldScreen* field = game::FieldScreen::Instance(); field != nullptr && field->shop.Get() != nullptr) {
        field->shop->Close();
    }
    return lines;
}

// The hero screen, opened from its button: "hero: 2 / 4", one line per filled grid cell
// ("hero cell 0: Warrior | +3 Knight | CP 1,234 | current, selected"), the detail panel's stats
// text without its colour markup after "hero stats:", and its visible buttons by label. Closed
// again afterwards.
std::string HeroLines() {
    using Paths = game::HeroManagementPaths;
    if (UiDriver::TryFind(Paths::MenuButton) == nullptr) return "hero: not on screen";
    if (!UiDriver::TryClick(Paths::MenuButton)) return "hero: its button is covered";
    game::HeroManagementUI* screen = game::HeroManagementUI::Instance();
    // The list panel is tested along with the screen because the loop below goes through it
    // without another check.
    if (screen == nullptr || screen->heroListPanel.Get() == nullptr) return "hero: no hero screen";
    std::string lines = "hero: " + TextAt(Paths::HeroCountText);
    for (const auto& cell : screen->heroListPanel->Slots()) {
        const game::HeroSlot* slot = cell.Get();
        if (slot == nullptr || slot->IsEmpty()) continue;
        // Marks are gathered in a fixed order and joined: a hero that is both current and selected
        // gives "current, selected", and one with no marks gives "-".
        std::vector<std::string> marks;
        if (slot->currentHeroIndicator.Get() != nullptr && slot->currentHeroIndicator->activeSelf()) marks.emplace_back("current");
        if (slot->lockedIcon.Get() != nullptr && slot->lockedIcon->activeSelf()) marks.emplace_back("locked");
        if (slot->IsSelected()) marks.emplace_back("selected");
        // Unlike TextAt, a missing text gives an empty column here, not "(none)".
        const auto textOf = [](const engine::Ref<engine::ui::Text>& text) { return text.Get() != nullptr ? text->text() : std::string(); };
        lines += fmt::format("\nhero cell {}: {} | {} | {} | {}", slot->HeroIndex(), textOf(slot->classNameText),
                             textOf(slot->heroNameText), textOf(slot->combatPowerText),
                             marks.empty() ? std::string("-") : fmt::format("{}", fmt::join(marks, ", ")));
    }
    if (UiDriver::TryFind(Paths::StatsText) != nullptr && UiDriver::IsShown(Paths::StatsText)) {
        std::string stats = UiDriver::VisibleText(Paths::StatsText);
        // Drops one trailing newline, as the buttons line below begins with its own; otherwise a
        // blank line would stand between them.
        if (!stats.empty() && stats.back() == '\n') stats.pop_back();
        lines += "\nhero stats:\n" + stats;
    }
    std::vector<std::string> buttons;
    // The fixed list sets the order of the output. Buttons that are absent or hidden for the
    // selected hero are left out, and the visible ones appear by their label, not by these names.
    for (const char* name : {"ChangeHeroButton", "LockButton", "EnhanceButton", "SellButton", "LearnSkillButton",
                             "UpgradeSkillButton", "ToggleSkillButton"}) {
        const std::string path = Paths::InDetail(name);
        if (UiDriver::TryFind(path) != nullptr && UiDriver::IsShown(path)) buttons.push_back(UiDriver::VisibleText(path));
    }
    lines += fmt::format("\nhero buttons: {}", buttons.empty() ? std::string("-") : fmt::format("{}", fmt::join(buttons, ", ")));
    screen->CloseUI();
    return lines;
}

// "settings: music 100% | effects 40% | my damage on | party damage on | skill effects off |
// hit effects on | chat 3 | language English", opened from the sub-menu and closed again.
std::string SettingsLine() {
    using Paths = game::SettingsPaths;
    if (UiDriver::TryFind(game::SubMenuPaths::OpenButton) == nullptr) return "settings: not on screen";
    // The order matters: the first click opens the sub-menu that holds the settings button. If it
    // fails, the second is not tried.
    if (!UiDriver::TryClick(game::SubMenuPaths::OpenButton) || !UiDriver::TryClick(game::SubMenuPaths::SettingsButton)) {
        return "settings: the sub-menu is covered";
    }
    auto onOff = [](std::string_view path) {
        // TryFind guards the typed Get, so a toggle that is not there reads as "(none)" and not as
        // "off".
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

// The one list of screens that can be shown. It is built on first use and sorted by name, so
// ShowableScreens lists fields, hero, hud, inventory, settings, shop whatever the order written
// here.
const std::map<std::string, std::function<std::string()>, std::less<>>& Readers() {
    static const std::map<std::string, std::function<std::string()>, std::less<>> readers = {
        {"fields", FieldLines}, {"hero", HeroLines}, {"hud", HudLine}, {"inventory", InventoryLines},
        {"settings", SettingsLine}, {"shop", ShopLines}};
    return readers;
}

}  // namespace

const std::vector<std::string>& ShowableScreens() {
    // Built once from the table's keys. The reference returned stays valid for the rest of the
    // program.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, reader] : Readers()) all.push_back(name);
        return all;
    }();
    return names;
}

// Clicks through the sub-menu as a player would and returns true only if idle mode is on at the
// end. Each step depends on the one before, so the first that fails ends the attempt with false.
bool EnterIdleModeFromSubMenu(engine::World& world) {
    engine::WorldScope scope(world);
    if (UiDriver::TryFind(game::SubMenuPaths::OpenButton) == nullptr || !UiDriver::TryClick(game::SubMenuPaths::OpenButton)) {
        return false;
    }
    if (!UiDriver::IsShown(game::SubMenuPaths::MenuContainer)) return false;  // not started yet
    if (!UiDriver::TryClick(game::SubMenuPaths::IdleModeButton)) return false;
    // The click having landed is not taken as proof; the idle screen itself is asked whether the
    // mode is on.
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
    // Brings the overlay's texts up to date first, since the line below is made from those texts
    // and not from the game's own counters.
    idle->RefreshIdleDisplay();
    std::string line = fmt::format("idle: {} | gold {}", TextAt(Paths::DurationText), TextAt(Paths::GoldAmountText));
    // Matched to kRarities by index, so both must keep the same order and this list needs a name
    // for each rarity there.
    static constexpr std::string_view kNames[] = {"Normal", "Rare", "Legendary", "Mythic"};
    for (std::size_t i = 0; i < game::IdleModeUI::kRarities.size(); ++i) {
        const game::ItemRarity rarity = game::IdleModeUI::kRarities[i];
        std::string count = "0";  // a hidden slot: nothing of that rarity
        if (UiDriver::TryFind(Paths::ItemSlot(rarity)) != nullptr && UiDriver::IsShown(Paths::ItemSlot(rarity))) {
            count = TextAt(Paths::CountText(rarity));
            // The slot's text carries a leading 'x' that the printed line does without: "x12"
            // becomes "12".
            if (!count.empty() && count.front() == 'x') count.erase(0, 1);
        }
        line += fmt::format(" | {} {}", kNames[i], count);
    }
    line += fmt::format(" | field {} | {}", TextAt(Paths::FieldNameText), TextAt(Paths::AccountLevelText));
    fmt::print(out, "{}\n", line);
}

// Prints the screens in the order of `names`, and a name given twice is read twice. The readers
// open and close screens one after another, so each starts from what the one before it left on
// display.
void PrintScreens(engine::World& world, const std::vector<std::string>& names, std::ostream& out) {
    engine::WorldScope scope(world);
    for (const std::string& name : names) {
        const auto reader = Readers().find(name);
        if (reader == Readers().end()) continue;  // the command line refuses other names
        fmt::print(out, "{}\n", reader->second());
    }
}

}  // namespace app
