// Status effects on heroes and monsters: re-application, damage over time and its ticks, the
// pass that a death interrupts, the notifications the hero's stats get, and the stun shown in
// the hero's animation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "combat/hero_processor.h"
#include "combat/hero_stats_controller.h"
#include "combat/motion_names.h"
#include "combat/status_effect_controller.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "support/arena_world.h"
#include "support/counting_stats.h"
#include "support/fake_damageable.h"

namespace game {
namespace {

using testing_support::ArenaWorld;
using testing_support::CountingStats;
using testing_support::FakeDamageable;

// A monster-like unit: damageable, no hero root, no stats, no animation.
struct Monster {
    // Members are initialised in declaration order and the ones below add components to this
    // object, so it has to stay first.
    engine::GameObject& object = engine::GameObject::Create("Monster");
    FakeDamageable& unit = object.AddComponent<FakeDamageable>();
    StatusEffectController& effects = object.AddComponent<StatusEffectController>();
    engine::GameObject& caster = engine::GameObject::Create("Caster");
};

// Time left and strength are judged separately, and each keeps the larger of its two numbers. In
// the first row 3 s at 20 is followed by 8 s at 10, which leaves 8 s at 20. Strength is buffValue
// or debuffValue; a stun has only its time.
TEST(StatusEffects, AReApplicationLengthensOrRaisesButNeverStacks) {
    struct Row {
        const char* name;
        float firstDuration, firstValue, againDuration, againValue;
        float remaining, value;
    };
    const std::vector<Row> rows = {
        {"longer and lower: lengthened, value kept", 3.0f, 20.0f, 8.0f, 10.0f, 8.0f, 20.0f},
        {"shorter and higher: value raised, time kept", 3.0f, 10.0f, 1.0f, 30.0f, 3.0f, 30.0f},
        {"shorter and lower: nothing", 3.0f, 20.0f, 2.0f, 5.0f, 3.0f, 20.0f},
        {"longer and higher: both", 3.0f, 10.0f, 5.0f, 15.0f, 5.0f, 15.0f},
        {"equal: nothing", 3.0f, 10.0f, 3.0f, 10.0f, 3.0f, 10.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets its own world and unit, so nothing applied for one row can lengthen or
        // raise an effect of the next. No frame is run, so the times left are exactly the numbers
        // passed in and can be compared with EXPECT_EQ.
        ArenaWorld arena;
        Monster m;
        for (StatusEffectType type : {StatusEffectType::EvasionBuff, StatusEffectType::AttackSpeedBuff}) {
            m.effects.ApplyBuffEffect(type, r.firstDuration, r.firstValue, &m.caster, 2, 1.0f, 1.0f);
            // The second call differs in source, visual index, interval and offset too, so the
            // checks below can tell which application an entry's fields came from.
            m.effects.ApplyBuffEffect(type, r.againDuration, r.againValue, nullptr, 5, 2.0f, 3.0f);
            const StatusEffect& e = *m.effects.FindEffect(type);
            EXPECT_EQ(e.remainingDuration, r.remaining);
            EXPECT_EQ(e.buffValue, r.value);
            EXPECT_EQ(e.source.Get(), &m.caster) << "the first application's source and visual stay";
            EXPECT_EQ(e.effectIndex, 2);
            EXPECT_EQ(e.effectInterval, 1.0f);
        }
        m.effects.ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, r.firstDuration, r.firstValue, nullptr, -1,
                                    1.0f, 1.0f);
        m.effects.ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, r.againDuration, r.againValue, nullptr,
                                    -1, 1.0f, 1.0f);
        EXPECT_EQ(m.effects.FindEffect(StatusEffectType::DefenseReductionDebuff)->debuffValue, r.value);
        EXPECT_EQ(m.effects.FindEffect(StatusEffectType::DefenseReductionDebuff)->remainingDuration, r.remaining);
        m.effects.ApplyStatusEffect(StatusEffectType::Stun, r.firstDuration, nullptr);
        m.effects.ApplyStatusEffect(StatusEffectType::Stun, r.againDuration, nullptr);
        EXPECT_EQ(m.effects.FindEffect(StatusEffectType::Stun)->remainingDuration, r.remaining);
        // Eight applications leave four entries, one for each type: two buffs, one debuff and the
        // stun.
        EXPECT_EQ(m.effects.ActiveTypes().size(), 4u);
    }
}

// For a DoT the damage per tick decides which application is stronger. 8.5 beats 5, so damage,
// interval and damage type are replaced together, while the time left follows the rule of the
// longer one: 4 s less half a second is 3.5 s, more than the new 2 s.
TEST(StatusEffects, AStrongerDoTTakesItsNumbersButKeepsItsNextTickAndVisual) {
    ArenaWorld arena;
    Monster m;
    // The clock is moved to 10 s first because the next tick is kept as a point in world time.
    // Applied at 10 with an interval of 1, it is due at 11, a number that cannot be mistaken for
    // the interval.
    arena.Frames(1, 10.0f);
    m.effects.ApplyDoTEffect(4.0f, 5.0f, 1.0f, &m.caster, nullptr, DamageType::Poison, 4, 1.0f);
    arena.Frames(1, 0.5f);
    m.effects.ApplyDoTEffect(2.0f, 8.5f, 0.5f, nullptr, nullptr, DamageType::Fire, 9, 2.0f);
    // This reference is read again after the third application, so the test also relies on a
    // re-application changing the entry in place.
    const StatusEffect& dot = *m.effects.FindEffect(StatusEffectType::DoT);
    EXPECT_EQ(dot.damagePerTick, 8.5f);
    EXPECT_EQ(dot.tickInterval, 0.5f);
    EXPECT_EQ(dot.damageType, DamageType::Fire);
    EXPECT_EQ(dot.nextTickTime, 11.0f) << "one interval after the first application";
    EXPECT_EQ(dot.effectIndex, 4);
    EXPECT_EQ(dot.remainingDuration, 3.5f);
    m.effects.ApplyDoTEffect(9.0f, 1.0f, 2.0f, nullptr, nullptr, DamageType::Light, 1, 1.0f);
    EXPECT_EQ(dot.damagePerTick, 8.5f) << "a weaker one only lengthens it";
    EXPECT_EQ(dot.remainingDuration, 9.0f);
}

// Ties go to the even neighbour: 2.5 deals 2, 3.5 deals 4 and 0.5 deals 0. A tick that rounds to 0
// is still delivered as a hit, which is why all rows expect three hits.
TEST(StatusEffects, DoTTicksRoundHalfToEvenAndTheTickDueInTheLastFrameIsDealt) {
    struct Row {
        float perTick;
        int damage;
    };
    for (const Row& r : std::vector<Row>{{2.5f, 2}, {3.5f, 4}, {0.5f, 0}}) {
        SCOPED_TRACE(r.perTick);
        ArenaWorld arena;
        Monster m;
        m.effects.ApplyDoTEffect(3.0f, r.perTick, 1.0f, &m.caster, nullptr, DamageType::Poison, -1, 1.0f);
        // Running 2 s past the end shows that no fourth tick follows. Steps of 0.5 s are exact in
        // floating point, so the ticks and the end of the effect fall precisely on frames.
        arena.For(5.0f, 0.5f);
        // Ticks at 1, 2 and 3 s: the last in the frame in which the effect runs out.
        ASSERT_EQ(m.unit.hits.size(), 3u);
        for (const auto& hit : m.unit.hits) {
            EXPECT_EQ(hit.damage, r.damage);
            EXPECT_EQ(hit.attacker, &m.caster);
            EXPECT_EQ(hit.damageType, DamageType::Poison);
            EXPECT_TRUE(hit.isDoT);
            EXPECT_FALSE(hit.isCritical);
        }
        EXPECT_FALSE(m.effects.HasStatusEffect(StatusEffectType::DoT));
        EXPECT_TRUE(m.effects.ActiveTypes().empty());
    }
}

// The tick's damage reaches the unit in the middle of the controller's own pass over its effects,
// and the death empties the table under it. The pass must not go on to handle the entries that
// were there when it started.
TEST(StatusEffects, AKillingTickClearsTheTableAndTheRestOfThePassIsSkipped) {
    ArenaWorld arena;
    Monster m;
    // Exactly one tick's damage, so the first tick kills.
    m.unit.hp = 6;
    m.effects.ApplyDoTEffect(10.0f, 6.0f, 1.0f, nullptr, nullptr, DamageType::Poison, -1, 1.0f);
    m.effects.ApplyStatusEffect(StatusEffectType::Stun, 0.9f, nullptr);  // would expire in the same pass
    m.effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 10.0f, 5.0f, nullptr, -1, 1.0f, 1.0f);
    arena.Frames(1, 1.0f);
    EXPECT_TRUE(m.unit.dead);
    EXPECT_TRUE(m.effects.ActiveTypes().empty());
    // Four more seconds would bring four more ticks if the DoT had outlived the unit; the count
    // stays at one.
    arena.Frames(4, 1.0f);
    EXPECT_EQ(m.unit.hits.size(), 1u);
}

// A removed effect serves again for the next one added: that one starts exactly as on a unit
// that never had an effect, whatever the removed one held and however it went.
TEST(StatusEffects, AnEffectAddedAfterOthersWentStartsAsOnAFreshUnit) {
    using Apply = std::function<void(StatusEffectController&, engine::GameObject&)>;
    // One skill object is shared by all DoT applications, so the sourceSkillData of the two units
    // can be compared below.
    const auto skill = std::make_shared<const SkillData>();
    const Apply dot = [skill](StatusEffectController& c, engine::GameObject& by) {
        c.ApplyDoTEffect(2.0f, 6.5f, 0.5f, &by, skill, DamageType::Fire, 7, 2.5f);
    };
    const Apply evasion = [](StatusEffectController& c, engine::GameObject&) {
        c.ApplyBuffEffect(StatusEffectType::EvasionBuff, 1.5f, 12.0f, nullptr, 3, 0.25f, 1.5f);
    };
    const Apply strongDebuff = [](StatusEffectController& c, engine::GameObject& by) {
        c.ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, 1.0f, 40.0f, &by, 2, 0.5f, 2.0f);
    };
    // The values matter here: 5 after 40. If the removed debuff's strength were still in the
    // entry, the rule that the larger value wins would keep 40.
    const Apply weakDebuff = [](StatusEffectController& c, engine::GameObject&) {
        c.ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, 3.0f, 5.0f, nullptr, -1, 1.0f, 1.0f);
    };
    const Apply stun = [](StatusEffectController& c, engine::GameObject&) {
        c.ApplyStatusEffect(StatusEffectType::Stun, 2.0f, nullptr);
    };
    enum class End { RunsOut, Cleared, KillingTick };
    struct Row {
        const char* name;
        std::vector<Apply> first;
        End end;
        Apply then;
        StatusEffectType thenType;
    };
    const std::vector<Row> rows = {
        {"a DoT ran out, then an evasion buff", {dot}, End::RunsOut, evasion, StatusEffectType::EvasionBuff},
        {"a buff and a debuff cleared, then a DoT", {evasion, strongDebuff}, End::Cleared, dot, StatusEffectType::DoT},
        {"a strong debuff ran out, then a weak one", {strongDebuff}, End::RunsOut, weakDebuff,
         StatusEffectType::DefenseReductionDebuff},
        {"a killing tick cleared the table in its pass, then a stun", {dot, evasion, stun}, End::KillingTick, stun,
         StatusEffectType::Stun},
        {"a stun ran out, then a DoT", {stun}, End::RunsOut, dot, StatusEffectType::DoT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ArenaWorld arena;
        Monster used;
        // A tick of 6.5 rounds to 6, which is just enough to kill at the DoT's first tick, 0.5 s
        // after it is applied.
        if (r.end == End::KillingTick) used.unit.hp = 6;
        for (const Apply& apply : r.first) apply(used.effects, used.caster);
        if (r.end == End::Cleared) used.effects.ClearAllStatusEffects();
        // A killing tick needs a single frame of 0.5 s. Four seconds outlast the longest of the
        // first effects, which is 2 s, so the other rows reach this point with an empty table.
        arena.For(r.end == End::KillingTick ? 0.5f : 4.0f, 0.5f);
        ASSERT_TRUE(used.effects.ActiveTypes().empty());
        // The killed unit is set back to alive, so both units are living when the second effect is
        // applied.
        used.unit.dead = false;
        // The fresh unit is made only now and gets its effect at the same world time as the used
        // one. Next tick and next visual times are points on that clock and would differ if a
        // frame ran between the two applications.
        Monster fresh;
        r.then(used.effects, used.caster);
        // The used unit's caster is passed here as well, since the sources are compared for
        // identity.
        r.then(fresh.effects, used.caster);
        const StatusEffect& a = *used.effects.FindEffect(r.thenType);
        const StatusEffect& b = *fresh.effects.FindEffect(r.thenType);
        EXPECT_EQ(a.effectType, b.effectType);
        EXPECT_EQ(a.duration, b.duration);
        EXPECT_EQ(a.remainingDuration, b.remainingDuration);
        EXPECT_EQ(a.source.Get(), b.source.Get());
        EXPECT_EQ(a.damagePerTick, b.damagePerTick);
        EXPECT_EQ(a.tickInterval, b.tickInterval);
        EXPECT_EQ(a.nextTickTime, b.nextTickTime);
        EXPECT_EQ(a.sourceSkillData, b.sourceSkillData);
        EXPECT_EQ(a.damageType, b.damageType);
        EXPECT_EQ(a.buffValue, b.buffValue);
        EXPECT_EQ(a.effectInterval, b.effectInterval);
        EXPECT_EQ(a.nextEffectTime, b.nextEffectTime);
        EXPECT_EQ(a.effectIndex, b.effectIndex);
        EXPECT_EQ(a.effectYOffset, b.effectYOffset);
        EXPECT_EQ(a.debuffValue, b.debuffValue);
        EXPECT_EQ(used.effects.ActiveTypes(), std::vector<StatusEffectType>{r.thenType});
    }
}

TEST(StatusEffects, TypeNoneIsIgnoredAndAnEffectWithNoTimeLeftIsNotActive) {
    ArenaWorld arena;
    Monster m;
    m.effects.ApplyStatusEffect(StatusEffectType::None, 2.0f, nullptr);
    m.effects.ApplyBuffEffect(StatusEffectType::None, 2.0f, 10.0f, nullptr, 2, 1.0f, 1.0f);
    m.effects.ApplyDebuffEffect(StatusEffectType::None, 2.0f, 3.0f, nullptr, 2, 1.0f, 1.0f);
    EXPECT_TRUE(m.effects.ActiveTypes().empty());
    // A duration of 0 still creates an entry, which stays until a pass removes it. The queries go
    // by the time left, so the buff counts for nothing meanwhile: its value reads 0 and not 5.
    m.effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 0.0f, 5.0f, nullptr, -1, 1.0f, 1.0f);
    EXPECT_NE(m.effects.FindEffect(StatusEffectType::EvasionBuff), nullptr);
    EXPECT_FALSE(m.effects.HasStatusEffect(StatusEffectType::EvasionBuff)) << "no time left, not yet removed";
    EXPECT_EQ(m.effects.GetActiveEvasionBuff(), 0.0f);
}

TEST(StatusEffects, TheHerosStatsAreToldOnlyWhenABuffIsNewRaisedOrGone) {
    ArenaWorld arena;
    engine::GameObject& object = engine::GameObject::Create("Hero");
    // The object is activated only when all three components are on it, so none becomes active
    // before the others are there.
    object.SetActive(false);
    object.AddComponent<testing_support::FakeDamageable>();
    auto& stats = object.AddComponent<CountingStats>();
    auto& effects = object.AddComponent<StatusEffectController>();
    object.SetActive(true);

    effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 2.0f, 10.0f, nullptr, -1, 1.0f, 1.0f);
    EXPECT_EQ(stats.notifications, 1) << "new";
    // Longer but weaker: the value stays 10, so the stats have nothing to recompute.
    effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 5.0f, 5.0f, nullptr, -1, 1.0f, 1.0f);
    EXPECT_EQ(stats.notifications, 1) << "only lengthened";
    effects.ApplyBuffEffect(StatusEffectType::EvasionBuff, 1.0f, 12.0f, nullptr, -1, 1.0f, 1.0f);
    EXPECT_EQ(stats.notifications, 2) << "raised";
    effects.ApplyStatusEffect(StatusEffectType::Stun, 1.0f, nullptr);
    effects.ApplyDoTEffect(1.0f, 3.0f, 0.5f, nullptr, nullptr, DamageType::Poison, -1, 1.0f);
    EXPECT_EQ(stats.notifications, 2) << "stun and DoT change no stats";
    // Six seconds outlast the buff's 5 s. The stun and the DoT end on the way too, yet the count
    // rises by one, for the buff alone.
    arena.For(6.0f, 0.5f);
    EXPECT_EQ(stats.notifications, 3) << "removed";
    effects.ApplyDebuffEffect(StatusEffectType::DefenseReductionDebuff, 1.0f, 2.0f, nullptr, -1, 1.0f, 1.0f);
    // The fourth notification came from the new debuff just above; clearing adds none.
    effects.ClearAllStatusEffects();
    EXPECT_EQ(stats.notifications, 4) << "clearing tells nobody";
}

// The stun itself counts from the moment it is applied, but the animator's bool is written by the
// controller's pass. With 0.5 s of stun and frames of 0.25 s, the first pass shows it and the
// second, which uses up the time, resets it.
TEST(StatusEffects, AHerosStunShowsFromTheNextPassUntilItRunsOutOrIsCleared) {
    ArenaWorld arena;
    HeroProcessor& hero = arena.Local(ArenaWorld::Record(1));
    arena.Frames(1);
    const engine::Animator& animator = *hero.GetComponent<engine::Animator>();
    StatusEffectController& effects = *hero.StatusEffects();

    hero.ApplyStatusEffect(StatusEffectType::Stun, 0.5f, nullptr);
    EXPECT_TRUE(hero.IsStunned());
    EXPECT_FALSE(animator.GetBool(MotionNames::IsStunned)) << "shown by the next pass";
    arena.Frames(1, 0.25f);
    EXPECT_TRUE(animator.GetBool(MotionNames::IsStunned));
    arena.Frames(1, 0.25f);
    EXPECT_FALSE(animator.GetBool(MotionNames::IsStunned)) << "reset in the pass in which it runs out";
    EXPECT_FALSE(hero.IsStunned());

    hero.ApplyStatusEffect(StatusEffectType::Stun, 5.0f, nullptr);
    arena.Frames(1, 0.25f);
    ASSERT_TRUE(animator.GetBool(MotionNames::IsStunned));
    // No frame runs between this call and the check, so clearing has to reset the bool itself
    // instead of leaving it to the next pass.
    effects.ClearAllStatusEffects();
    EXPECT_FALSE(animator.GetBool(MotionNames::IsStunned)) << "at once";

    Monster m;
    m.effects.ApplyStatusEffect(StatusEffectType::Stun, 1.0f, nullptr);
    EXPECT_TRUE(m.effects.IsStunned()) << "a monster is stunned too, without an animation";
}

}  // namespace
}  // namespace game
