// The shop on the real hub: alice's client with a hero and an item catalogue, a chat client that
// records announcements, and the field screen (with the shop and its popup) on the field's
// canvas. Frames are 0.25 s.
//
// Heroes: Common 1 Knight and 2 Squire, Rare 3 Scout, Legendary 4 Sage, no Mythic one. Items:
// Normal 101 and 102, Rare 201, Legendary 301 (announced to everyone when found), no Mythic one;
// every item has a default, an English and a Japanese name, but 102 has no English one.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/server_time_manager.h"
#include "persistence/shop_data_manager.h"
#include "rules/hero_manager.h"
#include "support/hub_fixture.h"
#include "support/roster_fixture.h"
#include "ui/field_screen.h"
#include "ui/shop_purchase_service.h"
#include "ui/shop_ui.h"

namespace testing_support {

class ShopTest : public HubTest {
protected:
    void SetUp() override {
        AddCatalogues();
        chat = &engine::GameObject::Create("ChatManager").AddComponent<FakeChatManager>();
        AddHub();
        RegisterNickname("ann");
        engine::ui::CreateEventSystem();
        screen = &game::FieldScreen::Build(engine::ui::CreateCanvas(std::string(game::FieldScreenPaths::Canvas)));
    }

    static void AddCatalogues() {
        const struct {
            int id;
            const char* name;
            game::HeroRarity rarity;
        } kinds[] = {{1, "Knight", game::HeroRarity::Common},
                     {2, "Squire", game::HeroRarity::Common},
                     {3, "Scout", game::HeroRarity::Rare},
                     {4, "Sage", game::HeroRarity::Legendary}};
        std::vector<game::HeroInfo> heroes;
        for (const auto& kind : kinds) {
            game::HeroInfo& hero = heroes.emplace_back();
            hero.heroUniqueId = kind.id;
            hero.displayName = kind.name;
            hero.heroRarity = kind.rarity;
        }
        engine::GameObject::Create("Heroes").AddComponent<game::HeroManager>(heroes, std::vector<game::ClassIconInfo>{}, "");
        using game::EquipmentSlot;
        using game::ItemRarity;
        std::vector<game::ItemData> items = {
            CatalogueItem(101, ItemRarity::Normal, EquipmentSlot::MainWeapon),
            CatalogueItem(102, ItemRarity::Normal, EquipmentSlot::Armor),
            CatalogueItem(201, ItemRarity::Rare, EquipmentSlot::Armor),
            CatalogueItem(301, ItemRarity::Legendary, EquipmentSlot::Ring),
        };
        for (game::ItemData& item : items) item.itemNameJp = "アイテム" + std::to_string(item.itemUniqueId);
        items[1].itemNameEn.clear();
        items[3].globalAcquisitionNotification = true;
        engine::GameObject::Create("Items").AddComponent<game::ItemManager>(items, std::vector<game::ItemSetData>{},
                                                                            std::vector<std::string>{});
    }

    // ann with `gold` and `cash`, `heroes` heroes of kind 1 in `slots` slots, and `items` items
    // of kind 101 in an inventory of `capacity`; the screen starts on the first load.
    void Load(std::int64_t gold, std::int32_t cash, int heroes = 1, int slots = 4, int items = 0, int capacity = 5) {
        std::vector<nlohmann::json> roster(static_cast<std::size_t>(heroes), HeroJson(1));
        std::vector<nlohmann::json> owned(static_cast<std::size_t>(items), ItemJson(101));
        nlohmann::json node = PlayerNode(roster, 0, slots, owned, gold, capacity);
        node["resources"]["cash"] = cash;
        client.LoadRecord(node);
        Step();
    }
    // The server clock, once it has the server's time.
    game::ServerTimeManager& ReadyClock() {
        game::ServerTimeManager* clock = game::ServerTimeManager::Instance();
        EXPECT_TRUE(StepUntil(*client.world, [&] { return clock->IsServerTimeReady(); }, 40, kHubStep));
        return *clock;
    }

    [[nodiscard]] game::ShopUI& Shop() const { return *screen->shop; }
    [[nodiscard]] game::SimpleConfirmPopup& Popup() const { return *screen->simpleConfirmPopup; }
    [[nodiscard]] game::ResourceManager& Resources() const { return *Hub().ResourceManager(); }
    [[nodiscard]] game::ShopDataManager& Store() const { return *Hub().ShopDataManager(); }
    [[nodiscard]] game::HeroDataManager& Roster() const { return *Hub().HeroDataManager(); }
    [[nodiscard]] game::InventoryDataManager& Inventory() const { return *Hub().InventoryDataManager(); }
    void Script(std::initializer_list<double> draws) const { client.world->random().Script(draws); }

    FakeChatManager* chat = nullptr;
    game::FieldScreen* screen = nullptr;
};

}  // namespace testing_support
