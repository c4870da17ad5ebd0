// Ten simulated minutes on the test field with a fixed seed: the local player's hero and two
// party members, another player's hero and a bot against monsters kept at a count, with the real
// user-data hub paying the experience. The heroes cast their skills: between them they know every
// shipped active skill the automatic choice casts (all but Meteor, which only an item set casts).
// The tally must stay within what the rules allow, and the same seed must give the same fight.
#include <gtest/gtest.h>

#include <iostream>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "combat/arena/combat_tally.h"
#include "combat/hero_processor.h"
#include "combat/hero_skill_controller.h"
#include "rules/enum_names.h"
#include "rules/skill_instance.h"
#include "engine/game_object.h"
#include "persistence/user_data.h"
#include "support/arena_world.h"
#include "support/backend_fixture.h"
#include "support/hub_client.h"

namespace game {
namespace {

using testing_support::ArenaWorld;

// What the rules allow of a whole fight.
void ExpectWithinTheRules(const CombatTally& t, std::size_t drops, int spawns, std::int32_t level);
void ExpectEverySkillCast(const CombatTally& t, const std::vector<HeroProcessor*>& heroes);
std::map<std::int32_t, std::int32_t> Levels(std::initializer_list<SkillId> skills);

// The fight's summary.
std::string Fight(std::uint32_t seed) {
    testing_support::Backend backend;
    testing_support::HubClient client(backend, "alice", "device-a");
    client.world->log().SetConsoleLevel(engine::LogLevel::None);
    client.AddHub();
    client.LoadRecord(testing_support::SampleUserNode("ann"));
    ArenaWorld arena(*client.world);
    arena.world.random().InitState(seed);
    auto& tally = engine::GameObject::Create("Tally").AddComponent<CombatTally>();

    // The record's warrior learns two skills of its own table it can pay for (17 MP at its level).
    const std::shared_ptr<HeroData> record = client.hub->HeroRoster()->HeroAt(0);
    record->skills = Levels({SkillId::Strike, SkillId::PowerShot});
    HeroProcessor& local = arena.Local(record, {0.0f, 0.0f, 0.0f});
    local.gameObject().SetName("local");
    HeroProcessor& first = arena.Other("pal", HeroType::LocalPartyMember, 5, {2.0f, 0.0f, 0.0f},
                                       Levels({SkillId::MPRecovery, SkillId::JudgementRay, SkillId::MeteorFall}));
    HeroProcessor& second = arena.Other("bud", HeroType::LocalPartyMember, 6, {-2.0f, 0.0f, 0.0f},
                                        Levels({SkillId::MPRecovery, SkillId::ToxicCloud, SkillId::CurseOfWeakness}));
    arena.field->JoinPartyGroup(local, "ann");
    arena.field->JoinPartyGroup(first, "ann");
    arena.field->JoinPartyGroup(second, "ann");
    HeroProcessor& stranger = arena.Other("stranger", HeroType::OtherPlayer, 7, {20.0f, 0.0f, 20.0f},
                Levels({SkillId::HPRecovery, SkillId::DivinePunishment, SkillId::DivineProtection}));
    HeroProcessor& robot = arena.Other("robot", HeroType::Bot, 1, {-20.0f, 0.0f, -20.0f},
                Levels({SkillId::Strike, SkillId::PowerShot, SkillId::ToughBody}));
    arena.field->KeepMonsters({"monster_slime", "monster_fire_imp", "monster_frost_wolf", "monster_storm_wisp"}, 8);
    arena.For(600.0f, 0.05f);

    const std::string summary = tally.Summary();
    SCOPED_TRACE(summary);
    ExpectWithinTheRules(tally, arena.field->drops.size(), arena.field->MonsterSpawns(), client.hub->AccountLevel());
    ExpectEverySkillCast(tally, {&local, &first, &second, &stranger, &robot});
    return summary;
}

std::map<std::int32_t, std::int32_t> Levels(std::initializer_list<SkillId> skills) {
    std::map<std::int32_t, std::int32_t> levels;
    for (SkillId id : skills) levels[static_cast<std::int32_t>(id)] = 1;
    return levels;
}

// Every active skill a hero knows that the automatic choice may pick was cast by it (so every
// shipped damage skill but Meteor by someone); only casts spend MP, and only known skills are cast.
void ExpectEverySkillCast(const CombatTally& t, const std::vector<HeroProcessor*>& heroes) {
    std::set<SkillId> castBySomeone;
    for (HeroProcessor* hero : heroes) {
        const CombatTally::HeroLine* line = t.Hero(hero->gameObject().name());
        ASSERT_NE(line, nullptr);
        SCOPED_TRACE(line->name);
        std::set<SkillId> known;
        for (const SkillInstance& skill : hero->SkillController()->Skills()) {
            known.insert(skill.skillData->skillId);
            if (skill.skillData->skillType != SkillType::Active || !(skill.skillData->aiPriority > 0.0f)) continue;
            EXPECT_GT(line->casts.count(skill.skillData->skillId), 0u) << ToString(skill.skillData->skillId);
        }
        int casts = 0;
        for (const auto& [skill, count] : line->casts) {
            EXPECT_TRUE(known.contains(skill)) << ToString(skill);
            castBySomeone.insert(skill);
            casts += count;
        }
        EXPECT_EQ(line->mpSpent > 0, casts > 0);
    }
    for (SkillId damage : {SkillId::PowerShot, SkillId::Strike, SkillId::JudgementRay, SkillId::ToxicCloud,
                           SkillId::CurseOfWeakness, SkillId::DivinePunishment, SkillId::MeteorFall}) {
        EXPECT_TRUE(castBySomeone.contains(damage)) << ToString(damage);
    }
    int stuns = 0;
    int ticks = 0;
    for (const CombatTally::HeroLine& h : t.Heroes()) {
        stuns += h.stuns;
        ticks += h.dotTicks;
    }
    EXPECT_GT(stuns, 0) << "strike, judgement ray and divine punishment stun";
    EXPECT_GT(ticks, 0) << "toxic cloud and meteor fall burn";
}

void ExpectWithinTheRules(const CombatTally& t, std::size_t drops, int spawns, std::int32_t level) {
    ASSERT_EQ(t.Heroes().size(), 5u);
    int heroKills = 0;
    for (const CombatTally::HeroLine& h : t.Heroes()) {
        SCOPED_TRACE(h.name);
        EXPECT_GT(h.attacks, 0) << "every hero fought";
        EXPECT_EQ(h.hits + h.misses, h.attacks);
        EXPECT_LE(h.criticals, h.hits);
        EXPECT_GE(h.damageDealt, h.hits) << "every hit deals at least 1";
        EXPECT_GE(h.deaths, h.revives);
        EXPECT_LE(h.deaths - h.revives, 1) << "each death is revived 5 s later";
        heroKills += h.monsterKills;
    }
    EXPECT_GT(heroKills, 10);
    EXPECT_EQ(t.monsterDeaths, heroKills + t.monsterDeathsWithoutKiller);
    EXPECT_EQ(t.rewardedKills + t.unrewardedKills, heroKills);
    // Kills by the local team pay in full; another player's or the bot's pay by share or nothing.
    int localTeamKills = 0;
    for (const CombatTally::HeroLine& h : t.Heroes()) {
        if (IsLocalTeam(h.type)) localTeamKills += h.monsterKills;
    }
    ASSERT_TRUE(t.rewardRates.count(1.0f));
    EXPECT_EQ(t.rewardRates.at(1.0f), localTeamKills);
    for (const auto& [rate, count] : t.rewardRates) {
        const bool known = rate == 1.0f || rate == 0.8f || rate == 0.6f || rate == 0.4f || rate == 0.25f || rate == 0.15f;
        EXPECT_TRUE(known) << rate;
    }
    EXPECT_EQ(drops, static_cast<std::size_t>(t.rewardedKills)) << "one drop roll per paid kill";
    EXPECT_EQ(spawns, t.monsterDeaths + 8) << "the field keeps 8 alive";
    EXPECT_EQ(t.monsterHits + t.monsterMisses, t.monsterAttacks);
    EXPECT_GT(t.monsterHits, 0);
    EXPECT_GT(t.experienceGained, 0);
    EXPECT_EQ(level, 1 + t.levelUps);
}

TEST(FieldFight, TenMinutesOfPartyAndOthersAgainstMonstersStayWithinTheRulesAndRepeatForOneSeed) {
    const std::string first = Fight(20260101u);
    EXPECT_EQ(first, Fight(20260101u));
    std::cout << first;
}

}  // namespace
}  // namespace game
