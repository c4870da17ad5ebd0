// The monster unit on the test field: the attack range and the search radius, regeneration,
// the kill rewards by share, and a monster reused from the pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/auto_object_pool_manager.h"
#include "combat/hero_processor.h"
#include "combat/monster_processor.h"
#include "combat/status_effect_controller.h"
#include "engine/game_object.h"
#include "rules/combat_calculator.h"
#include "support/arena_world.h"
#include "support/fake_hero_root.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::ArenaWorld;
using testing_support::FakeHeroRoot;

// A hero that stands still and does not fight back.
HeroProcessor& StillHero(ArenaWorld& arena, Vector3 at, const std::string& nickname = "") {
    // An empty nickname places the local player's hero, any other one a different player of that
    // name. A test that needs several heroes leaves the nickname empty for one of them at most.
    HeroProcessor& hero = nickname.empty() ? arena.Local(ArenaWorld::Record(1), at)
                                           : arena.Other(nickname, HeroType::OtherPlayer, 11, at);
    // The stun lasts 10000 s, far longer than the few seconds these tests run, so it does not wear
    // off halfway.
    hero.ApplyStatusEffect(StatusEffectType::Stun, 10000.0f, nullptr);
    return hero;
}

// Makes an object that carries just a hero kind, which is enough for damage to be credited to a
// side without a full hero standing on the field. It is created in the current world, so the arena
// must exist before the call.
GameObject& Attacker(HeroType type) {
    GameObject& object = GameObject::Create("attacker");
    object.AddComponent<FakeHeroRoot>(type);
    return object;
}

TEST(MonsterUnit, AHeroAtExactlyTheAttackRangeIsAttackedAndOneJustBeyondIsChased) {
    for (const float distance : {1.5f, 1.51f}) {
        SCOPED_TRACE(distance);
        ArenaWorld arena;
        HeroProcessor& hero = StillHero(arena, {distance, 0.0f, 0.0f});
        // The monster spawns at the origin, so the hero's x is the distance between them.
        MonsterProcessor& monster = *arena.field->SpawnMonster("monster_slime", {});
        ASSERT_EQ(monster.attackRange, 1.5f);
        int attacks = 0;
        // The event is static and not tied to this monster, and the lambda refers to locals of
        // this pass of the loop; `counted` goes out of scope together with them.
        auto counted = MonsterProcessor::OnMonsterAttack().Subscribe(
            [&](const MonsterProcessor&, const HeroProcessor& victim, const CombatResult&) {
                EXPECT_EQ(&victim, &hero);
                ++attacks;
            });
        arena.Frames(1);
        EXPECT_EQ(monster.Target(), &hero);
        const bool inRange = distance == 1.5f;
        // One frame is enough to tell the two cases apart: at 1.5 the monster stays at the origin
        // and its attack cooldown starts, at 1.51 it has moved and the cooldown has not started.
        EXPECT_EQ(monster.transform().position() == Vector3::zero(), inRange);
        EXPECT_EQ(monster.AttackCooldownTimer() > 0.0f, inRange);
        if (inRange) {
            // The attack begins in the first frame but its hit comes later in the clip, so the
            // count is read after another second.
            arena.For(1.0f);
            EXPECT_GT(attacks, 0) << "the hit lands at the clip's hit frame";
        }
    }
}

TEST(MonsterUnit, TheSearchReachesItsRadiusOrEverywhereAndATargetIsKeptBeyondIt) {
    struct Case {
        float radius;
        std::vector<float> heroes;  // x of each hero, in list order
        int chosen;                 // index, -1 none
    };
    // A hero at exactly 12 is inside a radius of 12, one at 12.01 is not. Both 0 and -1 mean no
    // limit, so a hero at 80 is found. Otherwise the nearest wins: -5 and 4 give index 1, and 30,
    // -30, 20 give index 2. At equal distance the first in the list is taken, so 5 and -5 give
    // index 0.
    const Case cases[] = {
        {12.0f, {12.0f}, 0},  {12.0f, {12.01f}, -1}, {0.0f, {80.0f}, 0},          {-1.0f, {80.0f}, 0},
        {12.0f, {5.0f, -5.0f}, 0}, {12.0f, {-5.0f, 4.0f}, 1}, {0.0f, {30.0f, -30.0f, 20.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        ArenaWorld arena;
        std::vector<HeroProcessor*> heroes;
        for (std::size_t i = 0; i < c.heroes.size(); ++i) {
            heroes.push_back(&StillHero(arena, {c.heroes[i], 0.0f, 0.0f}, i == 0 ? "" : "h" + std::to_string(i)));
        }
        // The frame runs before the monster exists. FindNearestHero is then called with no frame
        // in between, so the monster has not moved and the distances are those of the table.
        arena.Frames(1);
        MonsterProcessor& monster = *arena.field->SpawnMonster("monster_slime", {});
        monster.searchRadius = c.radius;
        EXPECT_EQ(monster.FindNearestHero(), c.chosen < 0 ? nullptr : heroes[static_cast<std::size_t>(c.chosen)]);
    }

    ArenaWorld arena;
    HeroProcessor& hero = StillHero(arena, {10.0f, 0.0f, 0.0f});
    MonsterProcessor& monster = *arena.field->SpawnMonster("monster_slime", {});
    arena.Frames(1);
    ASSERT_EQ(monster.Target(), &hero);
    // The radius limits the search and not the pursuit: a target already held may move from 10 to
    // 40 without being dropped.
    hero.transform().SetPosition({40.0f, 0.0f, 0.0f});
    arena.Frames(10);
    EXPECT_EQ(monster.Target(), &hero) << "kept beyond the search radius";
    EXPECT_GT(monster.transform().position().x, 0.0f) << "and chased";
}

TEST(MonsterUnit, RegenerationRunsOnlyBelowFullHealthAndFirstPaysTwoSecondsAfterTheHit) {
    ArenaWorld arena;
    MonsterProcessor& monster = *arena.field->SpawnMonster("monster_orc", {});
    const int max = monster.unitStats.MaxHP;
    // Twelve frames of 0.25 s make 3 s, more than the 2 s between payments, so a timer running at
    // full health would have left a trace.
    arena.Frames(12, 0.25f);
    EXPECT_EQ(monster.regenTimer, 0.0f) << "no time gathered at full health";
    monster.ApplyDamage(40, nullptr, false, DamageType::Normal, false);
    // Seven steps make 1.75 s, one short of the payment. 0.25 is exact in binary floating point,
    // so the timer can be compared for equality.
    arena.Frames(7, 0.25f);
    EXPECT_EQ(monster.CurrentHP(), max - 40);
    EXPECT_EQ(monster.regenTimer, 1.75f);
    // The eighth step reaches 2 s: the monster gains the calculated amount once and the timer
    // starts again from 0.
    arena.Frames(1, 0.25f);
    EXPECT_EQ(monster.CurrentHP(), max - 40 + CombatCalculator::CalculateHPRegen(monster.unitStats.HPRegen));
    EXPECT_EQ(monster.regenTimer, 0.0f);
}

TEST(MonsterUnit, TheRewardRateFollowsTheKillerAndTheLocalTeamsShareAtEachThresholdInSinglePrecision) {
    struct Case {
        float local, total;
        bool killerLocal;
        bool rewarded;
        float rate;
    };
    // A local killer gets the full rate whatever the share, as 1 of 100 shows. Otherwise the share
    // decides, each limit included: from 0.7 the rate is 0.8, from 0.5 it is 0.6, from 0.3 it is
    // 0.4, from 0.1 it is 0.25, and anything above 0 gives 0.15. With no local damage there is no
    // reward, and a total of 0 counts the same.
    const Case cases[] = {
        {1.0f, 100.0f, true, true, 1.0f},    {7.0f, 10.0f, false, true, 0.8f},  {69.0f, 100.0f, false, true, 0.6f},
        {1.0f, 2.0f, false, true, 0.6f},     {4.0f, 10.0f, false, true, 0.4f},  {3.0f, 10.0f, false, true, 0.4f},
        {29.0f, 100.0f, false, true, 0.25f}, {1.0f, 10.0f, false, true, 0.25f}, {5.0f, 100.0f, false, true, 0.15f},
        {9.0f, 100.0f, false, true, 0.15f},  {0.0f, 10.0f, false, false, 0.0f}, {0.0f, 0.0f, false, false, 0.0f},
        // An exact ratio below 0.7 whose single-precision quotient is 0.7f.
        {11200001.0f, 16000002.0f, false, true, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local << "/" << c.total);
        const auto reward = MonsterProcessor::WorkOutKillReward(c.local, c.total, c.killerLocal, 10, 10);
        EXPECT_EQ(reward.rewarded, c.rewarded);
        EXPECT_EQ(reward.rate, c.rate);
    }
    // `exp` keeps the full amount while `paidExperience` is what the rate leaves of it: 7 times
    // 0.15 is 1.05, paid as the whole number 1.
    const auto seven = MonsterProcessor::WorkOutKillReward(5.0f, 100.0f, false, 2, 16);
    EXPECT_EQ(seven.exp, 7);
    EXPECT_EQ(seven.paidExperience, 1) << "7 at 0.15 pays 1";
}

TEST(MonsterUnit, AKillPaysTheDropSystemAtItsRateAndOverkillCountsInBothTotals) {
    struct Case {
        std::vector<std::pair<HeroType, int>> hits;  // attacker kind, damage
        std::optional<float> dropRate;
    };
    // The last hit makes the killer. In the first row the local player lands it with 10 of 100 and
    // gets the full rate; in the third the same 10 counts as a share of 0.1 and gives 0.25,
    // because another party's member kills and its damage is not local.
    const Case cases[] = {
        {{{HeroType::Bot, 90}, {HeroType::LocalPlayer, 10}}, 1.0f},
        {{{HeroType::LocalPartyMember, 40}, {HeroType::OtherPlayer, 60}}, 0.4f},
        {{{HeroType::LocalPlayer, 10}, {HeroType::OtherPartyMember, 90}}, 0.25f},
        {{{HeroType::LocalPlayer, 5}, {HeroType::OtherPlayer, 95}}, 0.15f},
        {{{HeroType::OtherPlayer, 100}}, std::nullopt},
        {{{HeroType::LocalPlayer, 20}, {HeroType::OtherPlayer, 80}}, 0.25f},
        {{{HeroType::LocalPlayer, 20}, {HeroType::OtherPlayer, 500}}, 0.15f},  // overkill: 20 of 520, not of 100
    };
    for (const Case& c : cases) {
        ArenaWorld arena;
        MonsterProcessor& monster = *arena.field->SpawnMonster("monster_slime", {});
        // Maximum and current health are both 100, so the damages of a row read as percentages and
        // add up to a kill.
        monster.unitStats.MaxHP = 100;
        monster.currentHP = 100;
        float total = 0.0f;
        for (const auto& [type, damage] : c.hits) {
            monster.ApplyDamage(damage, &Attacker(type), false, DamageType::Normal, false);
            // Damage counts in full, even beyond the health that is left: the last row sums to 520
            // while the health stops at 0.
            total += static_cast<float>(damage);
        }
        EXPECT_TRUE(monster.IsDead());
        EXPECT_EQ(monster.CurrentHP(), 0);
        EXPECT_EQ(monster.TotalDamage(), total);
        // A kill without reward leaves no drop entry at all, not one with a rate of 0.
        ASSERT_EQ(arena.field->drops.size(), c.dropRate ? 1u : 0u);
        if (c.dropRate) {
            EXPECT_EQ(arena.field->drops[0].dropRate, *c.dropRate);
        }
    }
}

TEST(MonsterUnit, AMonsterBackFromThePoolStartsCleanAndADeadOneIgnoresEverything) {
    ArenaWorld arena;
    MonsterProcessor& monster = *arena.field->SpawnMonster("monster_frost_wolf", {});
    GameObject& local = Attacker(HeroType::LocalPlayer);
    GameObject& other = Attacker(HeroType::OtherPlayer);
    monster.ApplyStatusEffect(StatusEffectType::Stun, 30.0f, &local);
    monster.ApplyDamage(10, &local, false, DamageType::Normal, false);
    // The second hit exceeds the health left after the first, so the other player is the killer.
    // The 10 points of the local player still give the local team a share, hence the one drop
    // expected below.
    monster.ApplyDamage(monster.unitStats.MaxHP, &other, false, DamageType::Normal, false);
    ASSERT_TRUE(monster.IsDead());
    EXPECT_FALSE(monster.IsStunned());
    EXPECT_TRUE(arena.field->GetAliveMonsters().empty());
    // Taken after death, so the later hit must leave it unchanged; the drop count likewise shows
    // that no second reward is paid.
    const float before = monster.TotalDamage();
    monster.ApplyDamage(5, &local, false, DamageType::Normal, false);
    monster.ApplyStatusEffect(StatusEffectType::Stun, 5.0f, &local);
    EXPECT_EQ(monster.TotalDamage(), before);
    EXPECT_FALSE(monster.IsStunned());
    EXPECT_EQ(arena.field->drops.size(), 1u);

    // 2.9 s and then 0.2 s more enclose the 3 s mark, so the body must go neither early nor late.
    arena.For(2.9f);
    EXPECT_TRUE(monster.gameObject().activeSelf()) << "the body stays 3 s";
    arena.For(0.2f);
    EXPECT_FALSE(monster.gameObject().activeSelf());

    // The pool hands out the instance returned first once the fresh ones are taken.
    MonsterProcessor* again = nullptr;
    // Other instances may be handed out first, so the test spawns until the same address comes
    // back, 12 times at most. The checks that follow are about reuse and mean nothing for a fresh
    // monster.
    for (int i = 0; i < 12 && again != &monster; ++i) again = arena.field->SpawnMonster("monster_frost_wolf", {});
    ASSERT_EQ(again, &monster);
    EXPECT_FALSE(monster.IsDead());
    EXPECT_EQ(monster.CurrentHP(), monster.unitStats.MaxHP);
    EXPECT_EQ(monster.Target(), nullptr);
    EXPECT_EQ(monster.TotalDamage(), 0.0f);
    EXPECT_EQ(monster.LocalTeamDamage(), 0.0f);
    EXPECT_FALSE(monster.LastKillReward().has_value());
    EXPECT_TRUE(arena.field->GetAliveMonsters().Contains(&monster));

    // Put away alive, with an effect on it: the next life has none.
    monster.ApplyStatusEffect(StatusEffectType::Stun, 10.0f, &local);
    ASSERT_TRUE(monster.IsStunned());
    // Despawning skips death, which is where the stun ended in the first life, so the return to
    // the pool has to clear it by itself. It is checked before the monster is spawned again.
    AutoObjectPoolManager::Instance().Despawn(&monster.gameObject());
    EXPECT_FALSE(monster.IsStunned());
}

}  // namespace
}  // namespace game
