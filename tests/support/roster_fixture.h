// A test of the roster, inventory, auto-sell and offline-reward managers on the real user-data
// hub: alice's client with a hero catalogue and an item catalogue in its scene, a chat window
// and a chat client that record what they are told, and builders of user nodes.
//
// Hero kinds: 1 Knight (Common Warrior, learns skills 10 to 13), 2 Sage (Legendary Mage),
// 3 Scout (Rare Rogue). Items: 101 Normal main weapon, 102 Normal armour, 103 Normal ring,
// 201 Rare armour, 301 Legendary ring (announced on the global channel), 401 Mythic helmet,
// 501 Normal boots that stop at +2.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/service.h"
#include "persistence/auto_sell_manager.h"
#include "persistence/chat_service.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "persistence/screen_hooks.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_data.h"
#include "social/chat_texts.h"
#include "support/hub_fixture.h"

namespace testing_support {

// The chat window: the system lines it was given and the stored size at each resize.
class FakeChatWindow final : public engine::Component, public game::IChatWindow {
public:
    std::vector<std::string> lines;
    std::vector<int> sizes;
    void AddSystemMessage(const std::string& message) override { lines.push_back(message); }
    void OnReceiveMessage(const std::string& sender, const std::string& message) override {
        lines.push_back(sender + ": " + message);
    }
    void ApplyChatSize() override { sizes.push_back(game::ChatSizePreference::Stored()); }
};

// The chat client: its global announcements and system lines.
class FakeChatManager final : public engine::Component, public game::IChatManager {
public:
    struct Announcement {
        std::string itemName;
        std::int32_t rarity = 0;
        std::int32_t enhanceLevel = 0;
    };
    std::vector<Announcement> announcements;
    std::vector<std::string> systemLines;

    void SendGlobalItemAcquisition(const std::string& itemName, std::int32_t rarity, std::int32_t enhanceLevel) override {
        announcements.push_back({itemName, rarity, enhanceLevel});
    }
    void AddSystemMessage(const std::string& message) override { systemLines.push_back(message); }
    void DisconnectChat() override {}

protected:
    void Awake() override { engine::Service<game::IChatManager>::Register(*this); }
    void OnDestroy() override { engine::Service<game::IChatManager>::Release(*this); }
};

inline game::ItemData CatalogueItem(int id, game::ItemRarity rarity, game::EquipmentSlot slot) {
    game::ItemData item;
    item.itemUniqueId = id;
    item.itemName = "item " + std::to_string(id);
    item.itemNameEn = "Item " + std::to_string(id);
    item.rarity = rarity;
    item.equipmentSlot = slot;
    item.physicalAttack = 5;
    return item;
}

inline std::shared_ptr<const game::LearnableSkill> Learnable(game::SkillId id, int accountLevel = 1, int heroLevel = 0) {
    auto skill = std::make_shared<game::SkillData>();
    skill->skillId = id;
    auto learnable = std::make_shared<game::LearnableSkill>();
    learnable->skillData = skill;
    learnable->requiredAccountLevel = accountLevel;
    learnable->requiredHeroEnhanceLevel = heroLevel;
    learnable->goldPerLevel = 100;  // 100 x the current level
    return learnable;                // success 100 % at level 0, 5 points less per level
}

// One hero node (heroes/<i>) of kind `kind` at `level`, with `extra` keys.
inline nlohmann::json HeroJson(int kind, int level = 0, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json hero = {{"heroUniqueId", kind}, {"originalHeroId", kind}, {"enhanceLevel", level}};
    hero.update(extra);
    return hero;
}

// One item node (inventory/items/<n>), worn by `heroIndex` in `slot` when heroIndex >= 0.
inline nlohmann::json ItemJson(int id, int level = 0, int heroIndex = -1, const std::string& slot = "") {
    return {{"itemUniqueId", id}, {"originalItemId", id}, {"enhanceLevel", level},       {"isLocked", false},
            {"equippedHeroIndex", heroIndex}, {"equippedSlot", slot}, {"totalEnhanceCost", 0}, {"totalEnhanceAttempts", 0}};
}

// ann's user node with these heroes and items.
inline nlohmann::json PlayerNode(const std::vector<nlohmann::json>& heroes, int current = 0, int slots = 4,
                                 const std::vector<nlohmann::json>& items = {}, std::int64_t gold = 100000,
                                 int inventorySize = 5) {
    nlohmann::json node = SampleUserNode();
    nlohmann::json heroNodes = nlohmann::json::object();
    for (std::size_t i = 0; i < heroes.size(); ++i) heroNodes[std::to_string(i)] = heroes[i];
    node["heroes"] = heroNodes;
    node["lastUsedHeroIndex"] = current;
    node["heroSlotCount"] = slots;
    node["resources"]["gold"] = gold;
    nlohmann::json itemNodes = nlohmann::json::object();
    for (std::size_t i = 0; i < items.size(); ++i) itemNodes[std::to_string(i)] = items[i];
    node["inventory"] = {{"inventorySize", inventorySize}, {"items", itemNodes}};
    return node;
}

class RosterTest : public HubTest {
protected:
    void SetUp() override {
        AddCatalogues();
        chatWindow = &engine::GameObject::Create("Chat").AddComponent<FakeChatWindow>();
        chat = &engine::GameObject::Create("ChatManager").AddComponent<FakeChatManager>();
        AddHub();
        RegisterNickname("ann");
    }

    static void AddCatalogues() {
        auto table = std::make_shared<game::HeroSkillData>();
        table->learnableSkills = {Learnable(game::SkillId::ToxicCloud), Learnable(game::SkillId::AssassinsInstinct, 5),
                                  Learnable(game::SkillId::SmokeScreen, 1, 5), Learnable(game::SkillId::CurseOfWeakness)};
        std::vector<game::HeroInfo> heroes(3);
        const struct {
            int id;
            const char* name;
            game::HeroClass heroClass;
            game::HeroRarity rarity;
        } kinds[] = {{1, "Knight", game::HeroClass::Warrior, game::HeroRarity::Common},
                     {2, "Sage", game::HeroClass::Mage, game::HeroRarity::Legendary},
                     {3, "Scout", game::HeroClass::Rogue, game::HeroRarity::Rare}};
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            heroes[i].heroUniqueId = kinds[i].id;
            heroes[i].displayName = kinds[i].name;
            heroes[i].heroClass = kinds[i].heroClass;
            heroes[i].heroRarity = kinds[i].rarity;
        }
        heroes[0].skillData = table;
        engine::GameObject::Create("Heroes").AddComponent<game::HeroManager>(heroes, std::vector<game::ClassIconInfo>{}, "");

        using game::EquipmentSlot;
        using game::ItemRarity;
        std::vector<game::ItemData> items = {
            CatalogueItem(101, ItemRarity::Normal, EquipmentSlot::MainWeapon),
            CatalogueItem(102, ItemRarity::Normal, EquipmentSlot::Armor),
            CatalogueItem(103, ItemRarity::Normal, EquipmentSlot::Ring),
            CatalogueItem(201, ItemRarity::Rare, EquipmentSlot::Armor),
            CatalogueItem(301, ItemRarity::Legendary, EquipmentSlot::Ring),
            CatalogueItem(401, ItemRarity::Mythic, EquipmentSlot::Helmet),
            CatalogueItem(501, ItemRarity::Normal, EquipmentSlot::Boots),
        };
        items[4].globalAcquisitionNotification = true;
        items[6].maxEnhanceLevel = 2;
        engine::GameObject::Create("Items").AddComponent<game::ItemManager>(items, std::vector<game::ItemSetData>{},
                                                                            std::vector<std::string>{});
    }

    std::shared_ptr<game::UserData> Load(const nlohmann::json& node) { return client.LoadRecord(node); }

    [[nodiscard]] game::HeroDataManager& Roster() const {
        return *Hub().HeroDataManager();
    }
    [[nodiscard]] game::InventoryDataManager& Inventory() const {
        return *Hub().InventoryDataManager();
    }
    [[nodiscard]] game::AutoSellManager& AutoSell() const {
        return *Hub().AutoSellManager();
    }
    [[nodiscard]] std::int64_t Gold() const { return Hub().Gold(); }
    // The next draws of the world's generator.
    void Script(std::initializer_list<double> draws) const { client.world->random().Script(draws); }
    [[nodiscard]] std::size_t DrawsLeft() const { return client.world->random().ScriptRemaining(); }
    // The instance id of the item at `position` of the inventory.
    [[nodiscard]] std::string ItemAt(std::size_t position) const { return Inventory().Inventory().at(position).instanceId; }

    FakeChatWindow* chatWindow = nullptr;
    FakeChatManager* chat = nullptr;
};

}  // namespace testing_support
