// Combat on a field with real party groups and everybody in PvP: the player's party, a foreign
// party, a user in no party, one whose record claims the player's party, and bots fight close
// together, and no hero ever targets one of its own party; an area heal reaches only the caster's
// party.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/area_heal_skill_effect.h"
#include "combat/hero_combat_controller.h"
#include "combat/skill_manager.h"
#include "field/spawn_world.h"
#include "rules/skill_instance.h"

namespace {

using testing_support::PublishedRecord;
using testing_support::SpawnWorld;

// Builds one world with a player's party, a foreign party, a lone user and a user whose record
// alone names the player's party, then tests the party rule in it twice. First everybody stands
// close together for sixty steps while each alive hero's current target is checked; then four
// casters in turn heal the same crowd. The second half reuses the heroes of the first, so it has
// to restore them before each cast. The probe makes ChooseTargets callable, which lets the choice
// be read straight after Initialize.
class HealProbe final : public game::AreaHealSkillEffect {
public:
    using game::AreaHealSkillEffect::ChooseTargets;
};

nlohmann::json Fighter(const std::string& nickname, const std::string& leader) {
    return PublishedRecord(nickname, 5, {{"partyLeader", leader}, {"isPvPModeActive", true}});
}

TEST(FieldPartyCombat, NoHeroTargetsItsOwnPartyAndAnAreaHealReachesOnlyTheCastersParty) {
    SpawnWorld world(3, 3, testing_support::FieldUserNode(1, 1, true), true);
    world.parties = {{"ann", {"ann", "Mo"}}, {"Fa", {"Fa", "Fb"}}};
    world.SetOwnParty("ann");
    world.users.Set({"ann", "Mo", "Fa", "Fb", "So", "Cl"});
    world.Publish("Mo", Fighter("Mo", "ann"));
    world.Publish("Fa", Fighter("Fa", "Fa"));
    world.Publish("Fb", Fighter("Fb", "Fa"));
    world.Publish("So", Fighter("So", ""));
    world.Publish("Cl", Fighter("Cl", "ann"));  // the party service does not list Cl
    world.StepFor(20.0f);
    ASSERT_TRUE(world.manager->IsPvPModeActive());
    game::HeroProcessor* player = world.manager->GetPlayerHero();
    ASSERT_NE(player, nullptr);
    for (const char* nickname : {"Mo", "Fa", "Fb", "So", "Cl"}) ASSERT_NE(world.Hero(nickname), nullptr) << nickname;
    // Cl's record names ann as leader, but membership follows the service's list, which holds only
    // ann and Mo. The heal expectations for Cl below rest on this.
    EXPECT_FALSE(world.groups.AreInSameParty(player, world.Hero("Cl"))) << "a foe to the player in PvP";

    // Everybody within reach of everybody.
    std::vector<game::HeroProcessor*> fighters{player};
    for (const std::string& nickname : world.Listed()) fighters.push_back(world.Hero(nickname));
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        // Three columns, one unit apart: i / 3 is an integer division before the cast, so fighter
        // 5 stands at (2, 0, 1).
        fighters[i]->transform().SetPosition({static_cast<float>(i % 3), 0.0f, static_cast<float>(i / 3)});
    }

    int heroTargets = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step();
        for (const engine::Ref<game::HeroProcessor>& entry : world.manager->GetAliveHeroes().Entries()) {
            game::HeroProcessor* hero = entry.Get();
            const game::HeroCombatController* combat = hero != nullptr ? hero->CombatController() : nullptr;
            engine::GameObject* target = combat != nullptr ? combat->CurrentTarget() : nullptr;
            const game::HeroProcessor* foe = target != nullptr ? target->GetComponent<game::HeroProcessor>() : nullptr;
            // A target without a HeroProcessor is no hero and is not counted.
            if (foe == nullptr) continue;
            ++heroTargets;
            EXPECT_FALSE(world.groups.AreInSameParty(hero, foe)) << hero->GetNickname() << " targets " << foe->GetNickname();
        }
    }
    // Without this the loop could pass with no target ever compared.
    EXPECT_GT(heroTargets, 0) << "in PvP the heroes fight each other";

    // Heals cast among everybody: each reaches its own party.
    const std::shared_ptr<const game::SkillData> blessing = game::SkillManager::Instance()->GetSkillData(game::SkillId::BlessingOfLife);
    ASSERT_NE(blessing, nullptr);
    const struct {
        game::HeroProcessor* caster;
        std::set<std::string> reached;
    } heals[] = {{player, {"ann", "Mo"}}, {world.Hero("Fa"), {"Fa", "Fb"}}, {world.Hero("So"), {"So"}}, {world.Hero("Cl"), {"Cl"}}};
    for (const auto& heal : heals) {
        SCOPED_TRACE(heal.caster->GetNickname());
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            // The fight above may have killed somebody or moved them off the grid, so each cast
            // starts with all alive and in place.
            if (fighters[i]->IsDead()) fighters[i]->Revive();
            fighters[i]->transform().SetPosition({static_cast<float>(i % 3), 0.0f, static_cast<float>(i / 3)});
        }
        auto& effect = engine::GameObject::Create("Heal").AddComponent<HealProbe>();
        // Ten units span the whole grid (nine fighters would be at most about 2.8 apart), so the
        // party, not the distance, decides who is left out.
        effect.healRadius = 10.0f;
        effect.Initialize(*heal.caster, heal.caster->transform().position(), game::SkillInstance(blessing, 1));
        effect.ChooseTargets();
        std::set<std::string> reached;
        for (const engine::Ref<game::HeroProcessor>& target : effect.ChosenTargets()) reached.insert(target->GetNickname());
        EXPECT_EQ(reached, heal.reached);
        engine::Destroy(effect.gameObject());
    }
}

}  // namespace
