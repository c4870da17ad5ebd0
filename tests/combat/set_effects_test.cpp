// The set effects on a hero: the controller's events and keys, attack-speed stacks, critical
// procs cast through the damage effects, and the friendly skill effects they sit beside.
#include <gtest/gtest.h>

#include <memory>

#include "combat/area_buff_skill_effect.h"
#include "combat/arena/arena_field.h"
#include "combat/arena/combat_tally.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_set_effects.h"
#include "combat/hero_set_effect_controller.h"
#include "combat/status_effect_controller.h"
#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/time.h"
#include "rules/skill_level_effect.h"
#include "rules/unit_stats.h"
#include "support/log_capture.h"
#include "support/skill_field.h"

namespace game {
namespace {

using testing_support::SkillField;

// The critical flag is set after construction, on a miss as well. That gives the odd pair of a
// critical that did not hit, which handlers must ignore. The target may be null for tests that
// need only the critical.
CombatResult Critical(engine::GameObject* target, bool hit = true) {
    CombatResult r = hit ? CombatResult(true, true, 50, DamageType::Normal, true) : CombatResult::Miss();
    r.IsCritical = true;
    r.Target = target;
    return r;
}

TEST(SetEffects, AMissedCriticalNeitherStacksNorProcsAndReAddingAKeyCountsACriticalOnce) {
    SkillField arena;
    HeroProcessor& hero = arena.Hero("caster", HeroType::LocalPlayer);
    auto& status = hero.gameObject().AddComponent<StatusEffectController>();
    auto& controller = hero.gameObject().AddComponent<HeroSetEffectController>();
    // One frame passes before the controller is used, so the components just added have had their
    // turn to start.
    arena.Frames(1);
    auto effect = std::make_shared<CritAttackSpeedSetEffect>();
    effect->id = "frenzy";
    controller.AddSetEffect(effect, 3);
    // The same effect with the same piece count is the same key. A second subscription would raise
    // the stacks by 2 on a single critical, and the check for exactly 1 below would fail.
    controller.AddSetEffect(effect, 3);
    EXPECT_EQ(controller.ActiveEffectsByKey().size(), 1u);
    EXPECT_EQ(controller.OnCriticalHit().HandlerCount(), 1u);
    // This refers to the state the controller itself keeps, so the checks see the stacks change in
    // place. The cast to a reference throws if the state has another type.
    auto& state = dynamic_cast<CritAttackSpeedState&>(*controller.ActiveEffectsByKey().begin()->second.runtimeData);

    // The miss comes first, while the count is still 0, so a stack it added could not be mistaken
    // for one from the real hit.
    controller.NotifyCombatResult(Critical(nullptr, false), nullptr);
    EXPECT_EQ(state.currentStacks, 0);
    EXPECT_FALSE(status.HasStatusEffect(StatusEffectType::AttackSpeedBuff));
    controller.NotifyCombatResult(Critical(nullptr), nullptr);
    EXPECT_EQ(state.currentStacks, 1);
    EXPECT_TRUE(status.HasStatusEffect(StatusEffectType::AttackSpeedBuff));
    // Another piece count is another key.
    controller.AddSetEffect(effect, 5);
    EXPECT_EQ(controller.ActiveEffectsByKey().size(), 2u);
    // Active effects are listed once per effect and not once per key, so piece counts 3 and 5 of
    // "frenzy" make two keys but one entry.
    EXPECT_EQ(controller.GetActiveEffects().size(), 1u);
    controller.ClearAllSetEffects();
    // Clearing must also drop the subscriptions, or a later critical would still reach effects
    // that are no longer active.
    EXPECT_EQ(controller.OnCriticalHit().HandlerCount(), 0u);
}

TEST(SetEffects, NoRoomForAStackGivesNoBuffAndNoFault) {
    SkillField arena;
    HeroProcessor& hero = arena.Hero("caster", HeroType::LocalPlayer);
    auto& status = hero.gameObject().AddComponent<StatusEffectController>();
    auto& controller = hero.gameObject().AddComponent<HeroSetEffectController>();
    arena.Frames(1);
    // Zero and a negative limit both leave no room. The first effect is not removed before the
    // second pass, so by then both are active and neither may give a buff.
    for (int maxStacks : {0, -2}) {
        auto effect = std::make_shared<CritAttackSpeedSetEffect>();
        // The ids become "none0" and "none-2", so the second effect gets its own key and is not
        // taken for a repeat of the first.
        effect->id = "none" + std::to_string(maxStacks);
        effect->maxStacks = maxStacks;
        controller.AddSetEffect(effect, 2);
        controller.NotifyCombatResult(Critical(nullptr), nullptr);
        // The frames after the critical let a late buff or a fault in an update show itself before
        // the check.
        arena.Frames(2);
        EXPECT_FALSE(status.HasStatusEffect(StatusEffectType::AttackSpeedBuff)) << maxStacks;
    }
}

// A proc skill whose template is named `prefab`.
std::shared_ptr<CriticalProcSetEffect> Proc(const std::shared_ptr<const SkillData>& skill, float chance = 100.0f) {
    auto effect = std::make_shared<CriticalProcSetEffect>();
    effect->id = "call";
    // The default of 100 makes a proc certain, so tests that leave it out do not depend on the
    // random draw.
    effect->procChance = chance;
    effect->procSkillData = skill;
    return effect;
}

TEST(SetEffects, AProcOfTheMeteorStrikesTheTargetWithoutMPOrCooldown) {
    SkillField arena;
    HeroProcessor& hero = arena.Hero("caster", HeroType::LocalPlayer);
    auto& controller = hero.gameObject().AddComponent<HeroSetEffectController>();
    testing_support::FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
    arena.Frames(1);
    const auto meteor = SkillField::Shipped(SkillId::Meteor);
    // The skill is dereferenced later on, so missing content stops the test here.
    ASSERT_NE(meteor, nullptr);
    controller.AddSetEffect(Proc(meteor), 5);
    controller.NotifyCombatResult(Critical(&monster.gameObject()), nullptr);
    // The strikes come in waves after the cast, so hits are looked for once three seconds have run
    // and not in the frame of the critical.
    arena.For(3.0f);
    EXPECT_FALSE(monster.hits.empty()) << "the meteor's waves strike the struck monster";
    EXPECT_FALSE(hero.HasSkill(SkillId::Meteor)) << "the cast needs no learned skill, so no cooldown starts";
}

TEST(SetEffects, AProcInstanceThatCannotBeCastGoesBackToThePoolAtOnce) {
    SkillField arena;
    HeroProcessor& hero = arena.Hero("caster", HeroType::LocalPlayer);
    auto& controller = hero.gameObject().AddComponent<HeroSetEffectController>();
    testing_support::FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
    arena.Frames(1);
    // The template holds a recovery effect where the proc needs a damage effect. An instance can
    // therefore be spawned, but the cast has to be refused.
    const engine::TemplateRef prefab = arena.EffectTemplate("no_damage", "RecoverySkillEffect", nlohmann::json::object());
    auto skill = SkillField::Skill(SkillId::Meteor, "no_damage");
    controller.AddSetEffect(Proc(skill), 5);
    testing_support::LogCapture logs(arena.world);
    controller.NotifyCombatResult(Critical(&monster.gameObject()), nullptr);
    AutoObjectPoolManager& pool = AutoObjectPoolManager::Instance();
    // Without this check the next one would also pass with 0 idle and 0 created, when nothing was
    // spawned at all.
    EXPECT_GT(pool.CreatedCount(prefab), 0);
    EXPECT_EQ(pool.IdleCount(prefab), pool.CreatedCount(prefab)) << "back in the pool in the same frame";
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "cannot be cast"), 1);
}

TEST(SetEffects, ProcChanceAndCooldownOnTheEngineClock) {
    SkillField arena;
    HeroProcessor& hero = arena.Hero("caster", HeroType::LocalPlayer);
    testing_support::FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
    arena.Frames(1);
    // The template name matches nothing, so a proc that gets past its chance ends in a warning
    // instead of a cast. This lets the test see the draw's result without placing an effect.
    auto effect = Proc(SkillField::Skill(SkillId::Meteor, "missing_template"), 0.0f);
    effect->procCooldown = 10.0f;
    // The test calls TryProc with its own state and no controller, so the outcome can be read
    // directly.
    CriticalProcState state;
    testing_support::LogCapture logs(arena.world);
    // The draw is scripted to 0. With a chance of 0 it passes only if a draw equal to the chance
    // counts as a success.
    arena.world.random().Script({0.0});
    EXPECT_EQ(effect->TryProc(hero.gameObject(), state, Critical(&monster.gameObject())),
              CriticalProcSetEffect::ProcOutcome::Warning)
        << "a draw of exactly 0 passes chance 0; the first proc is never held back";
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "no effect template"), 1);
    // No time has passed since the first call and the cooldown is 10, yet a result without a
    // target still answers NoTarget.
    EXPECT_EQ(effect->TryProc(hero.gameObject(), state, Critical(nullptr)), CriticalProcSetEffect::ProcOutcome::NoTarget);
}

TEST(SetEffects, AHeroInTheFullThunderGodSetStacksAttackSpeedAndTheTallyCountsIt) {
    SkillField arena;
    // The tally exists before the hero does, so nothing the hero does can come too early to be
    // counted.
    auto& tally = engine::GameObject::Create("Tally").AddComponent<CombatTally>();
    auto record = SkillField::Record(1);
    // All five pieces must be on, because the piece count decides which set effects become active.
    ASSERT_EQ(ArenaField::DressInSet(*record, ItemSetType::ThunderGod, 5), 5);
    HeroProcessor& hero = arena.Local(record);
    arena.Frames(1);
    // Here the controller is already on the hero that Local builds, where the tests above add it
    // by hand.
    auto& controller = *hero.GetComponent<HeroSetEffectController>();
    int combatKinds = 0;
    for (const auto& [effect, count] : controller.GetActiveEffects()) {
        EXPECT_EQ(count, 5);
        // Active effects may include some without combat behaviour; the cast gives null for those
        // and they are not counted.
        combatKinds += dynamic_cast<const SetEffectBehaviour*>(effect.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(combatKinds, 2) << "the shipped frenzy and meteor call load with their behaviour";
    // Criticals without a target: the proc needs one, so only stacks count.
    for (int i = 0; i < 6; ++i) {
        controller.NotifyCombatResult(Critical(nullptr), nullptr);
        arena.Frames(1);
    }
    const StatusEffectController& status = *hero.StatusEffects();
    // A sixth stack that counted would give 24.
    EXPECT_FLOAT_EQ(status.GetActiveAttackSpeedBuff(), 20.0f) << "5 stacks of the authored 4 %; a sixth renews";
    const CombatTally::HeroLine* line = tally.Hero(hero.gameObject().name());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->attackSpeedStacks, 5);
    // Stacks and buffs are tallied apart: six criticals raise the stacks to 5 but remain one buff,
    // because raising or renewing it does not start another.
    EXPECT_EQ(line->attackSpeedBuffs, 1);
    EXPECT_EQ(line->procs, 0);
}

// ---- Friendly effects ---------------------------------------------------------------------------

TEST(FriendlySkillEffects, TheBuffLandsAfterItsDelayOnlyWhileTheObjectLives) {
    // One run of the table: the template's delay, the skill's buff duration, and whether a buff is
    // expected at all.
    struct Case {
        float initialDelay;
        float buffDuration;
        bool buffs;
    };
    // The object lives 1 second in every case. A delay of 0.3 lands within it, 1.5 falls after its
    // end, and a duration of 0 gives no buff even though the delay fits.
    for (const Case c : {Case{0.3f, 5.0f, true}, Case{1.5f, 5.0f, false}, Case{0.3f, 0.0f, false}}) {
        SCOPED_TRACE(c.initialDelay);
        SkillField arena;
        HeroProcessor& hero = arena.Hero("caster", HeroType::LocalPlayer);
        auto& status = hero.gameObject().AddComponent<StatusEffectController>();
        arena.Frames(1);
        arena.EffectTemplate("buff", "AreaBuffSkillEffect", {{"initialDelay", c.initialDelay}, {"additionalDuration", 1.0}});
        auto skill = SkillField::Skill(SkillId::SmokeScreen, "buff");
        skill->baseValue = 10.0f;
        // The length of the buff is a level value of the skill, while the delay and the object's
        // life are fields of the template.
        SkillLevelEffect duration;
        duration.effectType = SkillLevelEffectType::BuffDuration;
        duration.baseValue = c.buffDuration;
        skill->levelEffects.push_back(duration);
        SkillInstance instance(skill, 1);
        auto& effect = *AutoObjectPoolManager::Instance()
                            .Spawn(engine::TemplateLibrary::Of(arena.world).Find("buff"), {}, engine::Quaternion::identity())
                            ->GetComponent<AreaBuffSkillEffect>();
        const float from = engine::Time::time();
        effect.Initialize(hero, {}, instance);
        float landed = -1.0f;
        // The effect ends by going inactive, which is what the loop waits for. The limit of 3
        // seconds stops a run where it never does, and the check for 1 second then fails.
        while (effect.gameObject().activeSelf() && engine::Time::time() - from < 3.0f) {
            arena.world.Step(0.01f);
            // Only the first sighting is kept; -1 stands for a buff that never landed.
            if (landed < 0.0f && status.HasStatusEffect(StatusEffectType::EvasionBuff)) landed = engine::Time::time() - from;
        }
        // The tolerance is one step of 0.01 plus a little for rounding, as an event is seen only
        // at the end of the step it falls in.
        EXPECT_NEAR(engine::Time::time() - from, 1.0f, 0.0105f) << "back at the end of its life";
        if (c.buffs) EXPECT_NEAR(landed, c.initialDelay, 0.0105f);
        else EXPECT_LT(landed, 0.0f);
    }
}

TEST(FriendlySkillEffects, SmokeScreenRaisesTheHerosEvasionByItsValueUntilTheBuffEnds) {
    SkillField arena;
    HeroProcessor& hero = arena.Local(SkillField::Record(1));
    arena.Frames(1);
    const auto smoke = SkillField::Shipped(SkillId::SmokeScreen);
    ASSERT_NE(smoke, nullptr);
    const float before = hero.GetUnitStats()->Evasion;
    SkillInstance instance(smoke, 1);
    arena.Cast(hero, instance, nullptr);
    // Half a second leaves room for the delay before the buff lands.
    arena.For(0.5f);
    EXPECT_FLOAT_EQ(hero.GetUnitStats()->Evasion, before + AreaBuffSkillEffect::BuffValueOf(*smoke, 1));
    // The half second already spent is not subtracted, so this check falls well after the buff's
    // end. Evasion must then be back at its first value, with nothing left over.
    arena.For(smoke->GetLevelEffectValue(SkillLevelEffectType::BuffDuration, 1) + 0.5f);
    EXPECT_FLOAT_EQ(hero.GetUnitStats()->Evasion, before);
}

TEST(FriendlySkillEffects, TheHealChoosesAfreshOnEveryTickAndReturnsOnItsTimer) {
    SkillField arena;
    arena.field->SetPartyGroupsKnown(true);
    // The effect is spawned at the origin, with the caster 10 away and the ally 20 away. Both join
    // the same party group, so only distance keeps the ally out at first.
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer, {10.0f, 0.0f, 0.0f});
    HeroProcessor& ally = arena.Hero("ally", HeroType::LocalPartyMember, {20.0f, 0.0f, 0.0f});
    arena.Frames(1);
    arena.field->JoinPartyGroup(caster, "caster");
    arena.field->JoinPartyGroup(ally, "caster");
    // No fields are given, so the tick times and the lifetime checked below come from the
    // component's own defaults.
    arena.EffectTemplate("heal", "AreaHealSkillEffect", nlohmann::json::object());
    SkillInstance instance(SkillField::Skill(SkillId::BlessingOfLife, "heal"), 1);
    auto& effect = *AutoObjectPoolManager::Instance()
                        .Spawn(engine::TemplateLibrary::Of(arena.world).Find("heal"), {}, engine::Quaternion::identity())
                        ->GetComponent<AreaHealSkillEffect>();
    const float from = engine::Time::time();
    effect.Initialize(caster, {}, instance);
    float casterFirst = -1.0f;
    float allyFirst = -1.0f;
    while (effect.gameObject().activeSelf() && engine::Time::time() - from < 8.0f) {
        arena.world.Step(0.01f);
        const float t = engine::Time::time() - from;
        // The ally moves only after the first tick. Targets chosen once at the start would never
        // include it, and allyFirst would stay at -1.
        if (t >= 2.0f) ally.transform().SetPosition({1.0f, 0.0f, 0.0f});
        for (const auto& chosen : effect.ChosenTargets()) {
            if (chosen.Get() == &caster && casterFirst < 0.0f) casterFirst = t;
            if (chosen.Get() == &ally && allyFirst < 0.0f) allyFirst = t;
        }
    }
    EXPECT_NEAR(casterFirst, 0.5f, 0.0105f) << "the caster 10 away is healed from the first tick";
    EXPECT_NEAR(allyFirst, 2.5f, 0.0105f) << "the ally that walked in at 2 s, from the next tick";
    EXPECT_NEAR(engine::Time::time() - from, 6.5f, 0.0105f);
}

}  // namespace
}  // namespace game
