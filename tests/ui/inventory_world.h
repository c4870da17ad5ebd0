// The inventory screen on the real hub: alice's client with a hero catalogue, an item catalogue
// with one set, and the field screen (with its inventory, tooltip and popups) on the field's
// canvas. Frames are 0.25 s; taps at other intervals step the world by hand.
//
// Items: 101 Normal main weapon, 102 Normal armour, 103 Normal ring, 201 Rare armour, 202 Rare
// ring, 301 Legendary ring, 401 Mythic helmet, 501 Normal boots that stop at +2; the Novice set
// 601 (helmet), 602 (armour), 603 (boots) with tiers of 2 and 3 pieces.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/item_manager.h"
#include "rules/hero_manager.h"
#include "support/hub_fixture.h"
#include "support/roster_fixture.h"
#include "ui/field_screen.h"
#include "ui/inventory_slot.h"
#include "ui/inventory_ui.h"
#include "ui/item_tooltip.h"

namespace testing_support {

class InventoryScreenTest : public HubTest {
protected:
    void SetUp() override {
        AddCatalogues();
        AddHub();
        RegisterNickname("ann");
        engine::ui::CreateEventSystem();
        screen = &game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas)));
    }

    static void AddCatalogues() {
        std::vector<game::HeroInfo> heroes(2);
        heroes[0].heroUniqueId = 1;
        heroes[0].displayName = "Knight";
        heroes[1].heroUniqueId = 2;
        heroes[1].displayName = "Sage";
        engine::GameObject::Create("Heroes").AddComponent<game::HeroManager>(heroes, std::vector<game::ClassIconInfo>{}, "");
        using game::EquipmentSlot;
        using game::ItemRarity;
        std::vector<game::ItemData> items = {
            CatalogueItem(101, ItemRarity::Normal, EquipmentSlot::MainWeapon),
            CatalogueItem(102, ItemRarity::Normal, EquipmentSlot::Armor),
            CatalogueItem(103, ItemRarity::Normal, EquipmentSlot::Ring),
            CatalogueItem(201, ItemRarity::Rare, EquipmentSlot::Armor),
            CatalogueItem(202, ItemRarity::Rare, EquipmentSlot::Ring),
            CatalogueItem(301, ItemRarity::Legendary, EquipmentSlot::Ring),
            CatalogueItem(401, ItemRarity::Mythic, EquipmentSlot::Helmet),
            CatalogueItem(501, ItemRarity::Normal, EquipmentSlot::Boots),
            CatalogueItem(601, ItemRarity::Rare, EquipmentSlot::Helmet),
            CatalogueItem(602, ItemRarity::Rare, EquipmentSlot::Armor),
            CatalogueItem(603, ItemRarity::Rare, EquipmentSlot::Boots),
        };
        items[7].maxEnhanceLevel = 2;
        game::ItemSetData novice;
        novice.setType = game::ItemSetType::Novice;
        novice.setName = "Novice";
        novice.itemIds = {601, 602, 603};
        novice.setBonuses.resize(2);
        novice.setBonuses[0].requiredPieces = 2;
        novice.setBonuses[0].bonusSTR = 5;
        novice.setBonuses[1].requiredPieces = 3;
        novice.setBonuses[1].bonusCriticalChance = 2.5f;
        engine::GameObject::Create("Items").AddComponent<game::ItemManager>(
            items, std::vector<game::ItemSetData>{novice}, std::vector<std::string>{});
    }

    // Loads the node and lets the screen start.
    void Load(const nlohmann::json& node) {
        client.LoadRecord(node);
        Step();
    }

    [[nodiscard]] game::InventoryUI& Ui() const { return *screen->inventory; }
    [[nodiscard]] game::ItemTooltip& Tooltip() const { return *screen->itemTooltip; }
    [[nodiscard]] game::SimpleConfirmPopup& Simple() const { return *screen->simpleConfirmPopup; }
    [[nodiscard]] game::EnhanceConfirmPopup& Enhance() const { return *screen->enhanceConfirmPopup; }
    [[nodiscard]] game::InventoryDataManager& Inventory() const { return *Hub().InventoryDataManager(); }
    [[nodiscard]] game::InventorySlot& Cell(int i) const { return *Ui().Slots().at(static_cast<std::size_t>(i)).Get(); }
    [[nodiscard]] std::string ItemAt(std::size_t position) const { return Inventory().Inventory().at(position).instanceId; }
    [[nodiscard]] const game::ItemInstance* Find(const std::string& id) const { return Inventory().FindItem(id); }
    [[nodiscard]] std::int64_t Gold() const { return Hub().Gold(); }
    void Script(std::initializer_list<double> draws) const { client.world->random().Script(draws); }

    void Open() { engine::ui::UiDriver::Click(game::FieldScreenPaths::InventoryButton); }
    void Tap(int cell) { engine::ui::UiDriver::Click(game::InventoryPaths::Slot(cell)); }
    // One frame of `seconds`.
    void Wait(float seconds) { client.world->Step(seconds); }
    // The cell holding the item, or -1.
    [[nodiscard]] int CellOf(const std::string& id) const {
        for (int i = 0; i < game::InventoryUI::kSlotCount; ++i) {
            const game::ItemInstance* item = Cell(i).GetItem();
            if (item != nullptr && item->instanceId == id) return i;
        }
        return -1;
    }
    [[nodiscard]] std::string SelectedId() const {
        const game::InventorySlot* selected = Ui().SelectedSlot();
        return selected != nullptr && selected->GetItem() != nullptr ? selected->GetItem()->instanceId : std::string();
    }

    game::FieldScreen* screen = nullptr;
};

}  // namespace testing_support
