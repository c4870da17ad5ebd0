// The spawn of one hero: its states as a table (claimed before the first wait, a missing record
// or template left Spawning, no hero root given back, the own nickname refused unless a bot),
// the hero types and PvP flags by record and party, the hero a record builds, the field's users,
// positions near the player, and a spawn overtaken by a clear of the field.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/hero_skill_controller.h"
#include "combat/hero_stats_controller.h"
#include "engine/object_template.h"
#include "field/spawn_world.h"
#include "rules/hero_manager.h"

namespace {

using game::FieldHeroData;
using game::HeroType;
using game::SpawnState;
using testing_support::PublishedRecord;
using testing_support::SpawnWorld;

// What one spawn routine handed its callback.
struct Outcome {
    int calls = 0;
    engine::GameObject* hero = nullptr;
};

class FieldSpawnSystemTest : public ::testing::Test {
protected:
    // Past the entry's population (cap 0), whose own clear would void the spawns here.
    void SetUp() override {
        world.StepFor(game::FieldSpawnSystem::kPopulateStartDelay + 0.25f);
        ASSERT_FALSE(world.spawn->IsPopulating());
    }

    SpawnWorld world;

    Outcome& Spawn(const std::string& nickname, bool isBot, std::optional<FieldHeroData> record = std::nullopt,
                   std::optional<engine::Vector3> at = std::nullopt) {
        Outcome& outcome = outcomes.emplace_back();
        world.Run(world.spawn->SpawnFieldHero(nickname, isBot, std::move(record), at, [&outcome](engine::GameObject* hero) {
            ++outcome.calls;
            outcome.hero = hero;
        }));
        return outcome;
    }
    static FieldHeroData Record(int heroId, const std::string& partyLeader = "", bool pvp = false) {
        FieldHeroData record;
        record.heroUniqueId = heroId;
        record.enhanceLevel = 2;
        record.partyLeader = partyLeader;
        record.isPvPModeActive = pvp;
        return record;
    }

    std::deque<Outcome> outcomes;  // stable addresses for the callbacks
};

TEST_F(FieldSpawnSystemTest, TheStatesOfASpawnAsTheRoutineMeetsEachCase) {
    // A hero kind whose template has no hero root.
    engine::TemplateLibrary::Of(*world.field.client.world)
        .Add(std::make_shared<const engine::Template>(engine::Template::Parse(nlohmann::json::object(), "bare_hero", "test")));
    game::HeroManager& catalogue = *game::HeroManager::Instance();
    game::HeroInfo bare;
    bare.heroUniqueId = 90;
    bare.heroPrefab = "bare_hero";
    catalogue.heroList.push_back(bare);
    catalogue.BuildHeroLookup();
    world.Publish("Bo", PublishedRecord("Bo"));
    world.Publish("Kit", PublishedRecord("Kit", 1, {{"heroUniqueId", 77}}));  // no such kind
    world.Publish("Bare", PublishedRecord("Bare", 1, {{"heroUniqueId", 90}}));

    const struct {
        const char* nickname;
        bool isBot;
        std::optional<SpawnState> state;  // after the routine ran out
        int calls;
        bool hero;
        const char* warning;
    } rows[] = {
        {"Bo", false, SpawnState::Spawned, 1, true, nullptr},
        {"Nobody", false, SpawnState::Spawning, 0, false, nullptr},  // no record: quiet, stays claimed
        {"Kit", false, SpawnState::Spawning, 0, false, nullptr},     // no template
        {"Bare", false, SpawnState::None, 1, false, nullptr},        // no hero root: given back
        {"ann", false, std::nullopt, 1, false, "ann is the player's own nickname"},
        {"ann", true, SpawnState::Spawned, 1, true, nullptr},  // a bot may carry it
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.nickname) + (row.isBot ? " (bot)" : ""));
        world.field.log.Clear();
        Outcome& outcome = Spawn(row.nickname, row.isBot);
        if (row.state) {
            EXPECT_EQ(world.spawn->GetSpawnState(row.nickname), SpawnState::Spawning) << "claimed before the first wait";
        }
        world.Step(4);
        EXPECT_EQ(world.spawn->GetSpawnState(row.nickname), row.state);
        EXPECT_EQ(outcome.calls, row.calls);
        EXPECT_EQ(outcome.hero != nullptr, row.hero);
        if (row.warning != nullptr) {
            EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, row.warning), 1);
        }
    }
    EXPECT_EQ(world.Listed(), (std::vector<std::string>{"Bo", "ann"}));
    EXPECT_EQ(world.spawn->CurrentBotCount(), 1);
    EXPECT_EQ(world.bots->heroIndexes, (std::vector<int>{0})) << "a bot's record is made for index 0";
    EXPECT_EQ(SpawnWorld::HeroObjectsInScene(), 2) << "the rootless object went";

    // A claimed nickname is refused at once, with its state named; one given back may be tried again.
    for (const char* claimed : {"Nobody", "Bo"}) {
        SCOPED_TRACE(claimed);
        world.field.log.Clear();
        Outcome& again = Spawn(claimed, false);
        EXPECT_EQ(again.calls, 1);
        EXPECT_EQ(again.hero, nullptr);
        EXPECT_EQ(world.field.log.Count(engine::LogLevel::Warning, std::string(claimed) + " is already"), 1);
    }
    (void)Spawn("Bare", false);
    EXPECT_EQ(world.spawn->GetSpawnState("Bare"), SpawnState::Spawning) << "tried again";
}

TEST_F(FieldSpawnSystemTest, TypesAndPvPFlagsFollowTheRecordAndTheParty) {
    auto& party = engine::GameObject::Create("Party").AddComponent<testing_support::FakePartyManager>();
    ASSERT_TRUE(engine::Service<game::IPartyManager>::Register(party));
    party.leader = "Lee";
    party.members = {"Mo", "ann"};
    world.manager->TogglePvPMode();
    ASSERT_TRUE(world.manager->IsPvPModeActive());
    game::HeroProcessor* player = world.manager->GetPlayerHero();
    ASSERT_NE(player, nullptr);
    const engine::Vector3 playerAt{20.0f, 0.0f, -20.0f};

    const struct {
        const char* nickname;
        bool isBot;
        FieldHeroData record;
        HeroType type;
        bool pvp;
    } rows[] = {
        {"Zed", true, Record(1, "", true), HeroType::Bot, false},
        {"Mo", false, Record(1, "Lee", false), HeroType::LocalPartyMember, true},  // the field's mode
        {"Lee", false, Record(1, "Lee", false), HeroType::LocalPartyMember, true},
        {"Ed", false, Record(1, "Fay", true), HeroType::OtherPartyMember, true},
        {"Fay", false, Record(1, "Fay", false), HeroType::OtherPlayer, false},  // a foreign party's leader
        {"Gus", false, Record(1, "", true), HeroType::OtherPlayer, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nickname);
        player->transform().SetPosition(playerAt);
        (void)Spawn(row.nickname, row.isBot, row.record);
        world.Step(3);
        game::HeroProcessor* hero = world.Hero(row.nickname);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->HeroType(), row.type);
        EXPECT_EQ(hero->IsPvPModeActive(), row.pvp);
        if (row.type == HeroType::LocalPartyMember) {
            const engine::Vector3 offset = hero->transform().position() - playerAt;
            const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
            EXPECT_GE(distance, 2.0f - 1e-4f) << "near the player";
            EXPECT_LE(distance, 5.0f + 1e-4f);
        }
    }
    EXPECT_EQ(world.spawn->CurrentBotCount(), 1);

    // A given position wins over the party's.
    (void)Spawn("Pat", false, Record(1, "Lee"), engine::Vector3{1.0f, 0.0f, 2.0f});
    party.members.push_back("Pat");
    world.Step(3);
    ASSERT_NE(world.Hero("Pat"), nullptr);
    EXPECT_EQ(world.Hero("Pat")->transform().position(), engine::Vector3(1.0f, 0.0f, 2.0f));
}

TEST_F(FieldSpawnSystemTest, ARecordBuildsAnotherPlayersHeroAtFullHealthWithItsClampedValues) {
    world.Publish("Bo", PublishedRecord("Bo", 99, {{"skills", {{"5", 20}, {"6", 2}, {"17", 3}}},
                                                   {"skillAutoUse", nlohmann::json(nullptr)},
                                                   {"equipment", {{"MainWeapon", {{"itemUniqueId", 101}, {"enhanceLevel", 40}}}}}}));
    (void)Spawn("Bo", false);
    world.Step(3);
    game::HeroProcessor* hero = world.Hero("Bo");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->gameObject().name(), "Hero_Bo");
    EXPECT_EQ(hero->GetHeroDataIndex(), -1);
    const game::HeroData& data = *hero->GetHeroData();
    EXPECT_EQ(data.enhanceLevel, 10);
    EXPECT_EQ(data.skills, (std::map<std::int32_t, std::int32_t>{{5, 10}, {6, 2}}));
    EXPECT_EQ(data.skillAutoUse, (std::map<std::int32_t, bool>{{5, true}, {6, true}}));
    EXPECT_EQ(data.equipments.at("MainWeapon").enhanceLevel, 10);
    EXPECT_TRUE(hero->HasSkill(game::SkillId::Strike));
    EXPECT_TRUE(hero->HasSkill(game::SkillId::ToughBody));
    EXPECT_FALSE(hero->HasSkill(game::SkillId::MeteorFall));
    const game::HeroStatsController& stats = *hero->StatsController();
    EXPECT_GT(stats.MaxHP(), 100) << "stats of an enhanced, equipped hero";
    EXPECT_EQ(stats.CurrentHP(), stats.MaxHP());
    EXPECT_EQ(stats.CurrentMP(), stats.MaxMP());
    EXPECT_GT(hero->CombatPower(), 0);
}

TEST_F(FieldSpawnSystemTest, TheFieldsUsersAndWhoOfThemIsNotSpawnedYet) {
    world.users.Set({"ann", "Bo", "", "Cy"});
    EXPECT_EQ(world.spawn->GetFieldUserNicknames(), (std::vector<std::string>{"Bo", "", "Cy"})) << "without the player";
    EXPECT_EQ(world.spawn->GetUnspawnedFieldUsers(), (std::vector<std::string>{"Bo", "Cy"}));
    world.Publish("Bo", PublishedRecord("Bo"));
    (void)Spawn("Bo", false);
    (void)Spawn("Cy", false);  // no record: stuck in Spawning
    world.Step(4);
    EXPECT_TRUE(world.spawn->GetUnspawnedFieldUsers().empty()) << "every state counts";
    EXPECT_TRUE(world.spawn->HasUnspawnedUsers()) << "Cy is Spawning";
    world.users.Set({"ann", "Bo"});
    EXPECT_FALSE(world.spawn->HasUnspawnedUsers());
    world.users.users.clear();
    EXPECT_FALSE(world.spawn->HasUnspawnedUsers());
}

TEST_F(FieldSpawnSystemTest, APositionNearThePlayerIsTwoToFiveUnitsFromItsHeroOrFromNearTheOrigin) {
    game::HeroProcessor* player = world.manager->GetPlayerHero();
    ASSERT_NE(player, nullptr);
    engine::Random& random = world.field.client.world->random();
    const auto near = [](const engine::Vector3& p, const engine::Vector3& q) {
        return std::abs(p.x - q.x) < 1e-4f && p.y == q.y && std::abs(p.z - q.z) < 1e-4f;
    };

    player->transform().SetPosition({5.0f, 0.0f, 5.0f});
    random.Script({2.0f, 0.0f});  // 2 units at 0 degrees
    EXPECT_TRUE(near(world.spawn->GetPositionNearPlayer(), {7.0f, 0.0f, 5.0f}));

    // At the origin the base is drawn within 10 % of the terrain's 60 units around it first.
    player->transform().SetPosition(engine::Vector3::zero());
    random.Script({6.0f, -6.0f, 4.0f, 90.0f});
    EXPECT_TRUE(near(world.spawn->GetPositionNearPlayer(), {6.0f, 0.0f, -2.0f}));
    EXPECT_EQ(random.ScriptRemaining(), 0u);
}

// A clear of the field (the session watch's or a field change) voids the spawns under way: the
// hero is destroyed, never listed, and the new field's states stay untouched.
TEST_F(FieldSpawnSystemTest, ASpawnOvertakenByAClearOfTheFieldIsDestroyedAndNeverListed) {
    world.Publish("Bo", PublishedRecord("Bo"));
    for (const int framesBeforeClear : {0, 1, 2}) {
        SCOPED_TRACE(framesBeforeClear);
        Outcome& outcome = Spawn("Bo", false);
        world.Step(framesBeforeClear);
        world.manager->ClearField();
        world.Step(4);
        EXPECT_TRUE(world.Listed().empty());
        EXPECT_EQ(world.spawn->GetSpawnState("Bo"), std::nullopt);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.hero, nullptr);
        EXPECT_EQ(SpawnWorld::HeroObjectsInScene(), 0);
    }
}

}  // namespace
