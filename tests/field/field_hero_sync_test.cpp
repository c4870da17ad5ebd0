// The player's hero on the field kept in step with its record: a table of what the hero screens
// and the inventory change (skills, enhancement, equipment, worn items) against what reaches the
// unit, records told apart by identity, and the roster events left alone without a roster.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "combat/hero_processor.h"
#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "engine/game_object.h"
#include "field/field_hero_sync_system.h"
#include "field/field_session_world.h"
#include "field/field_state_persistence_system.h"
#include "persistence/hero_data_manager.h"
#include "persistence/item_manager.h"
#include "support/roster_fixture.h"

namespace {

using game::SkillId;
using testing_support::FieldSessionWorld;
using testing_support::ItemJson;

// The field test user (a Squire current, a Novice Mage second) with rich gold, each hero wearing
// an armour, and a pair of gloves in the bag.
nlohmann::json OutfittedNode() {
    nlohmann::json node = testing_support::FieldUserNode(1);
    node["resources"]["gold"] = 10000000;
    node["heroes"]["0"]["equipments"] = {{"Armor", {{"itemUniqueId", 104}, {"enhanceLevel", 0}}}};
    node["heroes"]["1"]["equipments"] = {{"Armor", {{"itemUniqueId", 204}, {"enhanceLevel", 0}}}};
    node["inventory"] = {{"inventorySize", 10},
                         {"items", {{"0", ItemJson(104, 0, 0, "Armor")}, {"1", ItemJson(204, 0, 1, "Armor")}, {"2", ItemJson(106)}}}};
    return node;
}

struct SyncField {
    FieldSessionWorld field{OutfittedNode()};
    game::FieldManager& manager = field.AddManager();
    game::HeroProcessor* hero = nullptr;

    SyncField() {
        field.Step(2);  // the manager enters and spawns; the hero's components start
        hero = manager.GetPlayerHero();
    }
    game::HeroDataManager& Roster() const { return *field.hub.HeroDataManager(); }
    game::FieldHeroSyncSystem& Sync() const { return *manager.gameObject().GetComponent<game::FieldHeroSyncSystem>(); }
    // The instance id of the item worn by hero `index`.
    std::string WornBy(int index) const { return game::ItemManager::Instance()->GetHeroEquippedItems(index).at(0).instanceId; }
    void ScriptSuccess() const { field.client.world->random().Script({0.0}); }
    [[nodiscard]] int SkillLevel(SkillId id) const {
        for (const game::SkillInstance& skill : hero->SkillController()->Skills()) {
            if (skill.skillData->skillId == id) return skill.skillLevel;
        }
        return 0;
    }
};

TEST(FieldHeroSync, WhatReachesThePlayersUnit) {
    const struct {
        const char* name;
        std::function<void(SyncField&)> act;
        SkillId skill;  // the skill looked at
        int skillLevel;  // its level on the unit afterwards (0: not learned)
        bool rebuilt;    // the unit's stats were rebuilt
    } cases[] = {
        {"a skill the current hero learns", [](SyncField& f) { f.Roster().LearnSkill(0, 3); }, SkillId::PowerShot, 1, false},
        {"a skill the current hero upgrades",
         [](SyncField& f) {
             f.ScriptSuccess();
             ASSERT_TRUE(f.Roster().UpgradeSkill(0, 5, 10));
         },
         SkillId::Strike, 4, false},
        {"a skill another hero learns", [](SyncField& f) { f.Roster().LearnSkill(1, 7); }, SkillId::JudgementRay, 0, false},
        {"a skill of the current hero at level 0",
         [](SyncField& f) { f.Sync().HandleSkillLevelChanged(f.Roster().HeroAt(0), 3, 0); }, SkillId::PowerShot, 0, false},
        {"the current hero's enhancement",
         [](SyncField& f) {
             f.ScriptSuccess();
             ASSERT_TRUE(f.Roster().EnhanceHero(0));
         },
         SkillId::Strike, 3, true},
        {"another hero's enhancement",
         [](SyncField& f) {
             f.ScriptSuccess();
             ASSERT_TRUE(f.Roster().EnhanceHero(1));
         },
         SkillId::Strike, 3, false},
        {"gloves put on the current hero",
         [](SyncField&) {
             const auto bag = game::ItemManager::Instance()->Inventory();
             const auto gloves = std::find_if(bag.begin(), bag.end(), [](const auto& item) { return item.itemUniqueId == 106; });
             ASSERT_TRUE(game::ItemManager::Instance()->EquipItem(gloves->instanceId, 0));
         },
         SkillId::Strike, 3, true},
        {"the enhancement of an item the current hero wears",
         [](SyncField& f) {
             f.ScriptSuccess();
             ASSERT_TRUE(game::ItemManager::Instance()->EnhanceItem(f.WornBy(0)).Success);
         },
         SkillId::Strike, 3, true},
        {"the enhancement of an item another hero wears",
         [](SyncField& f) {
             f.ScriptSuccess();
             ASSERT_TRUE(game::ItemManager::Instance()->EnhanceItem(f.WornBy(1)).Success);
         },
         SkillId::Strike, 3, false},
        {"an equal copy of the current hero's record",
         [](SyncField& f) { f.Sync().HandleHeroEnhanced(std::make_shared<game::HeroData>(*f.Roster().HeroAt(0)), 3); },
         SkillId::Strike, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncField f;
        ASSERT_NE(f.hero, nullptr);
        ASSERT_EQ(f.SkillLevel(SkillId::Strike), 3);
        const std::shared_ptr<game::HeroData> record = f.hero->GetHeroData();
        // A rebuild takes HP from the record's saved ratio (none saved: full), so a hurt hero
        // healed at once shows that its stats were rebuilt.
        f.hero->StatsController()->SetCurrentHP(1);
        c.act(f);
        EXPECT_EQ(f.SkillLevel(c.skill), c.skillLevel);
        EXPECT_EQ(f.hero->GetCurrentHP() == f.hero->GetMaxHP(), c.rebuilt) << f.hero->GetCurrentHP();
        EXPECT_EQ(f.hero->GetHeroData(), record) << "the unit keeps the roster's own record";
    }
}

TEST(FieldHeroSync, AnEnhancementReachesTheUnitsStatsAndARecordIsMatchedByIdentityOrRosterIndex) {
    SyncField f;
    const int before = f.hero->GetMaxHP();
    f.ScriptSuccess();
    ASSERT_TRUE(f.Roster().EnhanceHero(0));
    EXPECT_GT(f.hero->GetMaxHP(), before) << "level 3 counts in the unit's stats";

    // The unit holding a copy still follows the roster's record at its index.
    const std::shared_ptr<game::HeroData> roster = f.Roster().HeroAt(0);
    f.hero->SetHeroData(std::make_shared<game::HeroData>(*roster));
    EXPECT_TRUE(game::FieldHeroSyncSystem::IsPlayerHeroData(f.hero, roster));
    EXPECT_FALSE(game::FieldHeroSyncSystem::IsPlayerHeroData(f.hero, f.Roster().HeroAt(1)));
    EXPECT_FALSE(game::FieldHeroSyncSystem::IsPlayerHeroData(f.hero, nullptr));
    EXPECT_FALSE(game::FieldHeroSyncSystem::IsPlayerHeroData(nullptr, roster));
    f.hero->SetHeroDataIndex(7);  // outside the roster: only its own record is its
    EXPECT_FALSE(game::FieldHeroSyncSystem::IsPlayerHeroData(f.hero, roster));
    EXPECT_TRUE(game::FieldHeroSyncSystem::IsPlayerHeroData(f.hero, f.hero->GetHeroData()));
}

TEST(FieldHeroSync, WithoutARosterAtWiringTheRosterEventsAreNotFollowed) {
    engine::World world(engine::WorldOptions{.name = "no-roster"});
    engine::WorldScope scope(world);
    engine::GameObject& object = engine::GameObject::Create("FieldManager");
    auto& manager = object.AddComponent<game::FieldManager>();
    const auto* sync = object.GetComponent<game::FieldHeroSyncSystem>();
    ASSERT_NE(sync, nullptr) << "added by the manager";
    EXPECT_FALSE(sync->FollowsRoster());
    EXPECT_NE(object.GetComponent<game::FieldStatePersistenceSystem>(), nullptr);
    (void)manager;
}

}  // namespace
