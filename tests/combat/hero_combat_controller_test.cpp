// Auto-combat on the test field: the chase and its hysteresis by range, the target choice (list
// order, PvP radius, the recent attacker), physical against magical attacks, the gap between
// attack starts, the party rules and PvP switched on and off. Monsters here stand still, do not
// fight and do not die, so only the heroes' choices change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/base_hero_motion.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_stats_controller.h"
#include "combat/monster_processor.h"
#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/time.h"
#include "support/arena_world.h"
#include "support/hub_fakes.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::ArenaWorld;

// Spawns an orc at the given point and makes it a fixed target. The stun of 10000 outlasts any run
// of these tests, so the distances a test sets up change only through the heroes' own steps. The
// caller gets the field's own monster, which stays on the field's list and can therefore be chosen
// as a target.
MonsterProcessor& StillMonster(ArenaWorld& arena, Vector3 at) {
    MonsterProcessor& monster = *arena.field->SpawnMonster("monster_orc", at);
    monster.ApplyStatusEffect(StatusEffectType::Stun, 10000.0f, nullptr);
    // Maximum and current health are raised together, far above what the hits in a test take off.
    // A test that needs the monster dead has to deal its whole current health in one blow.
    monster.unitStats.MaxHP = 1000000;
    monster.currentHP = 1000000;
    return monster;
}

// Places a hero that holds its position under the same long stun but keeps its normal health.
// Since it does not attack by itself, it counts as somebody's recent attacker just when a test
// passes it to TakeDamage.
HeroProcessor& StillHero(ArenaWorld& arena, const std::string& nickname, HeroType type, Vector3 at) {
    HeroProcessor& hero = arena.Other(nickname, type, 11, at);
    hero.ApplyStatusEffect(StatusEffectType::Stun, 10000.0f, nullptr);
    return hero;
}

float DistanceBetween(const engine::Component& a, const engine::Component& b) {
    return Vector3::Distance(a.transform().position(), b.transform().position());
}

// Two thresholds keep a hero from flickering between walking and standing. With range 5 it starts
// to walk when the target is beyond 6.0 and goes on until it is within 3.5; anywhere between the
// two it keeps doing what it was doing.
TEST(AutoCombat, AStandingHeroWalksBeyondRangeTimesOnePointTwoAndStopsWithinRangeTimesZeroPointSeven) {
    struct Case {
        int heroId;
        float range;
    };
    for (const Case c : {Case{3, 5.0f}, Case{1, 4.0f}, Case{8, 7.0f}, Case{5, 8.0f}, Case{4, 10.0f}}) {
        SCOPED_TRACE(c.heroId);
        const float start = c.range * 1.2f;
        // Offset 0 puts the monster exactly on the starting threshold, which must not start a
        // chase; 0.01 puts it just past, which must. For range 5 these are 6.0 and 6.01.
        for (const float offset : {0.0f, 0.01f}) {
            ArenaWorld arena;
            HeroProcessor& hero = arena.Local(ArenaWorld::Record(c.heroId));
            MonsterProcessor& monster = StillMonster(arena, {start + offset, 0.0f, 0.0f});
            arena.For(1.0f);
            HeroCombatController& combat = *hero.CombatController();
            ASSERT_EQ(combat.AttackRange(), c.range);
            int attacks = 0;
            // The event is static and reports the basic attacks of any hero, so the count is right
            // here because the arena holds a single hero.
            auto counted = HeroCombatController::OnBasicAttack().Subscribe(
                [&](const HeroProcessor&, const GameObject&, const CombatResult&) { ++attacks; });
            arena.Frames(2);
            EXPECT_EQ(combat.CurrentTarget(), &monster.gameObject());
            if (offset == 0.0f) {
                EXPECT_EQ(hero.transform().position(), Vector3::zero()) << "stays at exactly range x 1.2";
                EXPECT_FALSE(combat.IsChasing());
                continue;
            }
            ASSERT_TRUE(combat.IsChasing());
            // The distance each frame starts from; the frame that stops measured the last.
            std::vector<float> measured;
            // Each turn notes the distance before running the frame, so an entry is what the hero
            // saw when that frame decided whether to walk on. The time limit ends the test if the
            // hero never gets close enough.
            while (combat.IsChasing()) {
                EXPECT_EQ(attacks, 0) << "no attack while walking";
                measured.push_back(DistanceBetween(hero, monster));
                arena.Frames(1, 0.01f);
                ASSERT_LT(engine::Time::time(), 30.0f);
            }
            // This last entry is taken after the frame that stopped. The entry before it is
            // therefore what the stopping frame measured, and the one before that is from the last
            // frame that still walked: for range 5, at most 3.5 and above 3.5. Three entries are
            // needed for both to exist.
            measured.push_back(DistanceBetween(hero, monster));
            ASSERT_GE(measured.size(), 3u);
            EXPECT_GT(measured[measured.size() - 3], c.range * 0.7f) << "walks on while beyond range x 0.7";
            EXPECT_LE(measured[measured.size() - 2], c.range * 0.7f) << "and stops once within it";
            EXPECT_EQ(hero.transform().position().y, 0.0f);
        }
    }
}

// The two candidates are both exactly 3 away, one east and one south, and the second round swaps
// their spawn order. The winner changes with the order, so direction cannot be what decides. At 3
// the hero is inside its starting threshold of 6 and does not walk, which keeps the distances
// equal.
TEST(AutoCombat, OfMonstersAtTheSameDistanceTheEarlierInTheFieldsListIsChosen) {
    for (const bool eastFirst : {true, false}) {
        ArenaWorld arena;
        HeroProcessor& hero = arena.Local(ArenaWorld::Record(3));
        MonsterProcessor& first = StillMonster(arena, eastFirst ? Vector3{3.0f, 0.0f, 0.0f} : Vector3{0.0f, 0.0f, -3.0f});
        StillMonster(arena, eastFirst ? Vector3{0.0f, 0.0f, -3.0f} : Vector3{3.0f, 0.0f, 0.0f});
        // Slightly farther at 3.5 and last in the list, so it must lose on distance.
        StillMonster(arena, {0.0f, 0.0f, 3.5f});
        arena.For(1.05f);
        EXPECT_EQ(hero.CombatController()->CurrentTarget(), &first.gameObject());
    }
}

TEST(AutoCombat, InPvPAHeroWithinTenIsChosenBeforeMonstersAndARecentAttackerAtAnyDistanceEvenWithoutPvP) {
    struct Case {
        bool pvp;
        float heroDistance;
        bool attacked;
        bool heroChosen;
    };
    // The monster stands at 2, nearer than the rival in each row, so a chosen rival won by rule
    // and not by distance. Rows one and two sit on both sides of the PvP radius: 10 is inside,
    // 10.01 is outside. The last two show that an attack overrides both the radius and the mode.
    const Case cases[] = {{true, 10.0f, false, true},  {true, 10.01f, false, false}, {false, 5.0f, false, false},
                          {false, 50.0f, true, true},  {true, 50.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pvp << " " << c.heroDistance << " " << c.attacked);
        ArenaWorld arena;
        arena.field->pvpMode = c.pvp;
        HeroProcessor& hero = arena.Local(ArenaWorld::Record(3));
        MonsterProcessor& monster = StillMonster(arena, {2.0f, 0.0f, 0.0f});
        HeroProcessor& other = StillHero(arena, "rival", HeroType::OtherPlayer, {0.0f, 0.0f, c.heroDistance});
        arena.For(0.95f);
        // The hit names the rival as its source, and that is what makes it the recent attacker. It
        // lands at 0.95 s, shortly before the target is read at 1.1 s.
        if (c.attacked) hero.TakeDamage(CombatResult::Physical(1, false, true, nullptr), &other.gameObject());
        arena.For(0.15f);
        HeroCombatController& combat = *hero.CombatController();
        EXPECT_EQ(combat.CurrentTarget(), c.heroChosen ? &other.gameObject() : &monster.gameObject());
        EXPECT_EQ(combat.IsTargetingHero(), c.heroChosen);
    }
}

// The attack is physical only when the physical value is strictly greater: 40 against 40 is
// magical, 41 against 40 is physical.
TEST(AutoCombat, AHeroWhosePhysicalAttackOnlyEqualsItsMagicalAttackAttacksMagically) {
    for (const int physical : {40, 41}) {
        ArenaWorld arena;
        HeroProcessor& hero = arena.Local(ArenaWorld::Record(3));
        MonsterProcessor& monster = StillMonster(arena, {1.0f, 0.0f, 0.0f});
        HeroStatsController& stats = *hero.StatsController();
        stats.unitStats->PhysicalAttack = physical;
        stats.unitStats->MagicalAttack = 40;
        // The stats were written directly, so the buffed values derived from them must be marked
        // stale or the attack could still use the old numbers.
        stats.buffedStatsDirty = true;
        std::vector<bool> kinds;
        auto counted = HeroCombatController::OnBasicAttack().Subscribe(
            [&](const HeroProcessor&, const GameObject&, const CombatResult& result) { kinds.push_back(result.IsPhysical); });
        // One attack takes these three rolls, which give a hit without a critical. No frame runs
        // afterwards, so the event has to come from within PerformAttack itself, and comparing
        // with a one-element list also proves that there was exactly one attack.
        arena.world.random().Script({0.0, 1.0, 1.0});
        hero.PerformAttack(&monster.gameObject());
        EXPECT_EQ(kinds, std::vector<bool>{physical > 40});
    }
}

TEST(AutoCombat, NoAttackStartsWithinThreeTenthsOfASecondOfTheLastStart) {
    ArenaWorld arena;
    HeroProcessor& hero = arena.Local(ArenaWorld::Record(3));
    StillMonster(arena, {2.0f, 0.0f, 0.0f});
    arena.For(0.9f);
    const float cast = engine::Time::time();
    // Marks a skill cast as the latest start without playing one. The gap is thus shown to count
    // from casts as well as from basic attacks.
    hero.CombatController()->NoteCastStarted();
    auto* motion = dynamic_cast<HeroMotionDriver*>(hero.Motion());
    // Stays at -1 if no attack begins before 3 s; the difference below is then negative and the
    // lower bound fails.
    float started = -1.0f;
    while (started < 0.0f && engine::Time::time() < 3.0f) {
        arena.Frames(1, 0.01f);
        if (motion->PendingTarget() != nullptr) started = engine::Time::time();
    }
    // Frames are 0.01 long, so the first start may come up to a frame or so after the gap ends:
    // with a cast at 0.9 s, from 1.2 s to just under 1.22 s.
    EXPECT_GE(started - cast, HeroCombatController::minAttackGap);
    EXPECT_LT(started - cast, HeroCombatController::minAttackGap + 0.02f);
}

// Each hero has one monster 2 away and the other 12 away, so the member's own search and its
// leader's choice give different answers. The group is named after the leader's nickname, and the
// leader joins it too.
TEST(AutoCombat, AMemberTakesItsLeadersTargetStandsStillWhileTheLeaderIdlesAndSearchesOnceTheLeaderIsDead) {
    ArenaWorld arena;
    HeroProcessor& leader = arena.Other("lead", HeroType::OtherPlayer, 11, {0.0f, 0.0f, 0.0f});
    HeroProcessor& member = arena.Other("mem", HeroType::OtherPartyMember, 11, {10.0f, 0.0f, 0.0f});
    arena.field->JoinPartyGroup(leader, "lead");
    arena.field->JoinPartyGroup(member, "lead");
    MonsterProcessor& nearLeader = StillMonster(arena, {-2.0f, 0.0f, 0.0f});
    MonsterProcessor& nearMember = StillMonster(arena, {12.0f, 0.0f, 0.0f});
    arena.For(0.6f);
    HeroCombatController& combat = *member.CombatController();
    EXPECT_EQ(leader.CombatController()->CurrentTarget(), &nearLeader.gameObject());
    EXPECT_EQ(combat.CurrentTarget(), &nearLeader.gameObject()) << "the leader's, not its own nearest";

    leader.ApplyDamage(leader.GetMaxHP());
    ASSERT_TRUE(leader.IsDead());
    // Deals exactly the health that is left, so nearMember is the one monster alive for the rest
    // of the test and both heroes must end up on it.
    nearLeader.ApplyDamage(nearLeader.CurrentHP(), nullptr, false, DamageType::Normal, false);
    arena.Frames(2);
    EXPECT_EQ(combat.CurrentTarget(), &nearMember.gameObject()) << "its own search while the leader is dead";

    arena.For(4.95f);  // the leader revives 5 s after its death and waits 0.5 s before it fights
    ASSERT_FALSE(leader.IsDead());
    arena.Frames(2);
    EXPECT_EQ(leader.CombatController()->CurrentTarget(), nullptr);
    EXPECT_EQ(combat.CurrentTarget(), nullptr) << "drops its own while the leader idles";
    const Vector3 standing = member.transform().position();
    arena.Frames(4);
    EXPECT_EQ(member.transform().position(), standing);
    arena.For(0.5f);
    EXPECT_EQ(leader.CombatController()->CurrentTarget(), &nearMember.gameObject());
    EXPECT_EQ(combat.CurrentTarget(), &nearMember.gameObject());
}

TEST(AutoCombat, TheLocalPlayerInAPartyChoosesNoTargetBeforeOneAndAHalfSeconds) {
    for (const bool inParty : {false, true}) {
        ArenaWorld arena;
        auto& party = GameObject::Create("Party").AddComponent<testing_support::FakePartyManager>();
        // The party manager is registered in both rounds and before the hero is made; only the
        // leader's name differs. No hero called "someone" stands on the field, so the hero ends up
        // choosing the monster itself.
        engine::Service<IPartyManager>::Register(party);
        if (inParty) party.leader = "someone";
        HeroProcessor& hero = arena.Local(ArenaWorld::Record(3));
        MonsterProcessor& monster = StillMonster(arena, {2.0f, 0.0f, 0.0f});
        arena.For(1.1f);
        EXPECT_EQ(hero.CombatController()->CurrentTarget() != nullptr, !inParty);
        arena.For(0.3f);
        EXPECT_EQ(hero.CombatController()->CurrentTarget() != nullptr, !inParty) << "at 1.4 s";
        // The checks at 1.4 s and 1.55 s lie on both sides of the 1.5 s wait, while a hero without
        // a party already has its target at 1.1 s.
        arena.For(0.15f);
        EXPECT_EQ(hero.CombatController()->CurrentTarget(), &monster.gameObject()) << "at 1.55 s";
    }
}

TEST(AutoCombat, PvPSwitchedOnDropsAMonsterTargetAndSwitchedOffDropsAHeroTargetWithoutARecentAttacker) {
    ArenaWorld arena;
    HeroProcessor& hero = arena.Local(ArenaWorld::Record(3));
    MonsterProcessor& monster = StillMonster(arena, {2.0f, 0.0f, 0.0f});
    HeroProcessor& other = StillHero(arena, "rival", HeroType::OtherPlayer, {0.0f, 0.0f, 4.0f});
    arena.For(1.1f);
    HeroCombatController& combat = *hero.CombatController();
    ASSERT_EQ(combat.CurrentTarget(), &monster.gameObject());
    // The field's flag is set before the hero is told, so any search that follows the call already
    // works under the new mode. The call drops the monster at once; the rival, 4 away and within
    // the radius of 10, is picked later.
    arena.field->pvpMode = true;
    combat.OnPvPModeChanged(true);
    EXPECT_EQ(combat.CurrentTarget(), nullptr);
    arena.For(1.0f);  // the attack motion that was playing ends first
    ASSERT_EQ(combat.CurrentTarget(), &other.gameObject());
    combat.OnPvPModeChanged(true);
    EXPECT_EQ(combat.CurrentTarget(), &other.gameObject()) << "a hero target stays";

    hero.TakeDamage(CombatResult::Physical(1, false, true, nullptr), &other.gameObject());
    arena.field->pvpMode = false;
    combat.OnPvPModeChanged(false);
    EXPECT_EQ(combat.CurrentTarget(), &other.gameObject()) << "it is answering an attack";
    // With the attacker forgotten, the same call that just kept the rival now drops it, so the
    // recent attack was the one thing holding the target.
    hero.ClearAttacker();
    combat.OnPvPModeChanged(false);
    EXPECT_EQ(combat.CurrentTarget(), nullptr);
    arena.For(1.0f);
    EXPECT_EQ(combat.CurrentTarget(), &monster.gameObject());
}

}  // namespace
}  // namespace game
