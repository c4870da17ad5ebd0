// Runs the independently computed reference vectors of the monster unit: kill rewards after a
// series of hits (with and without the user-data hub), regeneration steps and the spawn's stats.
// Floats compare exactly.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "combat/monster_processor.h"
#include "engine/game_object.h"
#include "persistence/profile_manager.h"
#include "support/arena_world.h"
#include "support/backend_fixture.h"
#include "support/fake_hero_root.h"
#include "support/hub_client.h"
#include "support/reference_rows.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::EnumOf;
using testing_support::F;

// A field with a monster, and the user-data hub of a player at `accountLevel` (none: no hub).
struct MonsterRowField {
    // The order of the members matters: the client is built on the backend and the arena may use
    // the client's world. They are destroyed in reverse, so nothing outlives what it stands on.
    testing_support::Backend backend;
    std::unique_ptr<testing_support::HubClient> client;
    std::unique_ptr<testing_support::ArenaWorld> arena;

    // A null level gives an arena with a world of its own and no hub. Any other level builds the
    // hub first and then places the arena in the hub client's world, so the monster runs with the
    // player's data loaded.
    explicit MonsterRowField(const json& accountLevel) {
        if (accountLevel.is_null()) {
            arena = std::make_unique<testing_support::ArenaWorld>();
            return;
        }
        client = std::make_unique<testing_support::HubClient>(backend, "alice", "device-a");
        client->world->log().SetConsoleLevel(engine::LogLevel::None);
        client->AddHub();
        json node = testing_support::SampleUserNode();
        // The level goes into the record before it is loaded, so the profile starts with it and no
        // level-up is needed to get there.
        node["profile"]["level"] = accountLevel;
        client->LoadRecord(node);
        arena = std::make_unique<testing_support::ArenaWorld>(*client->world);
    }
};

// Replays the hits of a row on one monster, then checks from the general to the special: first the
// health and damage totals that each row has, then the reward if there was one, and last the rate,
// experience and drop of a rewarded kill.
void KillRewardRow(const json& in, const json& out, engine::Random&) {
    MonsterRowField field(in.at("accountLevel"));
    std::vector<std::int64_t> experience;
    // Subscribed before the first hit, because the payment is made while the killing hit is
    // handled. Collecting the amounts in a list makes a double payment visible.
    auto paid = ProfileManager::OnExperienceAdded().Subscribe([&](std::int64_t amount) { experience.push_back(amount); });
    MonsterProcessor& monster = *field.arena->field->SpawnMonster("monster_slime", {});
    // The row's numbers replace those of the spawn. Current health is taken from the new maximum,
    // so the monster starts at full health.
    monster.monsterLevel = in.at("monsterLevel").get<int>();
    monster.unitStats.MaxHP = in.at("maxHP").get<int>();
    monster.currentHP = monster.unitStats.MaxHP;

    std::map<std::string, engine::GameObject*> attackers;
    std::optional<int> killedByHit;
    const json& hits = in.at("hits");
    for (std::size_t i = 0; i < hits.size(); ++i) {
        engine::GameObject* attacker = nullptr;
        // A null attacker stands for damage that comes from nobody, and is passed on as a null
        // pointer.
        if (const json& kind = hits[i].at("attacker"); !kind.is_null()) {
            // For a kind not seen yet the map inserts a null pointer, and the reference lets the
            // new object be stored in that slot. Later hits of the same kind then come from the
            // same object.
            engine::GameObject*& made = attackers[kind.get<std::string>()];
            if (made == nullptr) {
                made = &engine::GameObject::Create("attacker");
                made->AddComponent<testing_support::FakeHeroRoot>(EnumOf<HeroType>(kind));
            }
            attacker = made;
        }
        const bool wasDead = monster.IsDead();
        monster.ApplyDamage(hits[i].at("damage").get<int>(), attacker, false, DamageType::Normal, false);
        // Notes just the hit that turns the monster from alive to dead. Hits after it are still
        // applied, so the expected totals also cover how a dead monster takes them.
        if (!wasDead && monster.IsDead()) killedByHit = static_cast<int>(i);
    }

    EXPECT_EQ(monster.CurrentHP(), out.at("currentHP").get<int>());
    EXPECT_EQ(monster.LocalTeamDamage(), F(out.at("localTeamDamage")));
    EXPECT_EQ(monster.TotalDamage(), F(out.at("totalDamage")));
    EXPECT_EQ(monster.IsDead(), out.at("isDead").get<bool>());
    EXPECT_EQ(killedByHit, out.at("killedByHit").is_null() ? std::nullopt : std::optional<int>(out["killedByHit"].get<int>()));

    const std::optional<MonsterProcessor::KillReward>& reward = monster.LastKillReward();
    // A reward can be worked out and still pay nothing, so its presence and its `rewarded` flag
    // are checked separately.
    ASSERT_EQ(reward.has_value(), out.contains("share"));
    const bool rewarded = out.at("rewarded").get<bool>();
    if (reward) {
        EXPECT_EQ(reward->share, F(out.at("share")));
        EXPECT_EQ(reward->rewarded, rewarded);
    }
    const auto& drops = field.arena->field->drops;
    // Also ends the rows where the monster survived. Past this return a reward is present, which
    // the dereferences below depend on.
    if (!rewarded) {
        EXPECT_TRUE(drops.empty());
        EXPECT_TRUE(experience.empty());
        return;
    }
    EXPECT_EQ(reward->rate, F(out.at("rate")));
    EXPECT_EQ(reward->exp, out.at("exp").get<std::int64_t>());
    // Null means that no payment is announced even though the kill is rewarded; otherwise there
    // must be exactly one payment of that amount.
    if (out.at("addExperience").is_null()) {
        EXPECT_TRUE(experience.empty());
    } else {
        EXPECT_EQ(experience, std::vector<std::int64_t>{out["addExperience"].get<std::int64_t>()});
    }
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].dropRate, F(out.at("dropRate")));
}

// Calls RegenerateHP with the time of each step instead of running frames, so no other time
// reaches the timer. State carries over from step to step and is compared after each one.
void RegenerationRow(const json& in, const json& out, engine::Random&) {
    testing_support::ArenaWorld arena;
    MonsterProcessor& monster = *arena.field->SpawnMonster("monster_slime", {});
    monster.unitStats.MaxHP = in.at("maxHP").get<int>();
    monster.unitStats.HPRegen = F(in.at("HPRegen"));
    monster.currentHP = in.at("currentHP").get<int>();
    const json& steps = in.at("steps");
    // The loop indexes both lists with one counter, so they must be equally long.
    ASSERT_EQ(steps.size(), out.at("steps").size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].contains("dt")) {
            monster.RegenerateHP(F(steps[i]["dt"]));
        } else {
            // Lowers the field directly, so none of the handling of a real hit comes between two
            // regeneration steps.
            monster.currentHP -= steps[i].at("damage").get<int>();
        }
        EXPECT_EQ(monster.CurrentHP(), out["steps"][i].at("currentHP").get<int>());
        EXPECT_EQ(monster.regenTimer, F(out["steps"][i].at("regenTimer")));
    }
}

void SpawnRow(const json& in, const json& out, engine::Random&) {
    // A bare world is enough here, with the monster made by hand instead of spawned by a field. It
    // is declared before its scope so that it outlives it.
    engine::World world;
    engine::WorldScope scope(world);
    auto& monster = engine::GameObject::Create("Monster").AddComponent<MonsterProcessor>();
    monster.monsterLevel = in.at("monsterLevel").get<int>();
    monster.monsterElement = EnumOf<ElementType>(in.at("monsterElement"));
    monster.baseMoveSpeed = F(in.at("baseMoveSpeed"));
    const std::vector<int> modifiers = in.at("resistanceModifiers").get<std::vector<int>>();
    // std::copy does not enlarge its target, so a row with more modifiers than the monster holds
    // would write past the end.
    ASSERT_EQ(modifiers.size(), monster.resistanceModifiers.size());
    std::copy(modifiers.begin(), modifiers.end(), monster.resistanceModifiers.begin());
    // Level, element, speed and modifiers must be set before this call, since it works out the
    // stats from them and fills the health.
    monster.OnSpawnFromPool();
    testing_support::ExpectUnitStats(out, monster.GetUnitStats());
    EXPECT_EQ(monster.CurrentHP(), out.at("currentHP").get<int>());
}

TEST(ReferenceVectors, EveryRowOfTheMonsterUnitMatches) {
    // Each row is sent to the handler registered under its name, so these keys must match the
    // names in the data file. The handlers share one signature and leave its random source
    // unnamed, as none of them draws from it.
    std::map<std::string, testing_support::RowHandler> h;
    h["MonsterProcessor.GrantKillRewards"] = KillRewardRow;
    h["MonsterProcessor.RegenerateHP"] = RegenerationRow;
    h["MonsterProcessor.OnSpawnFromPool"] = SpawnRow;
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/combat_field",
                                      {"kill_rewards_and_monster.jsonl"}, h);
}

}  // namespace
}  // namespace game
