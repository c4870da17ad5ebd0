// The skill catalogue and the dispatch of a cast: which effect each skill id places, the cooldown
// that starts whatever happens, where the skill sound plays, and the recovery amounts.
#include "combat/skill_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/area_buff_skill_effect.h"
#include "combat/area_damage_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/hero_stats_controller.h"
#include "combat/recovery_skill_effect.h"
#include "combat/single_target_damage_effect.h"
#include "combat/skill_executors.h"
#include "engine/audio/audio_source.h"
#include "engine/world.h"
#include "rules/enum_names.h"
#include "rules/number_rules.h"
#include "rules/skill_instance.h"
#include "support/log_capture.h"
#include "support/skill_field.h"

namespace game {
namespace {

using testing_support::LogCapture;
using testing_support::SkillField;

// Starts from an empty SkillData and not from the shipped content, so every field not set here or
// by the test has its default.
std::shared_ptr<SkillData> SkillOf(SkillId id, float cooldown = 5.0f) {
    auto skill = std::make_shared<SkillData>();
    skill->skillId = id;
    skill->cooldown = cooldown;
    return skill;
}

// The list holds a null and two entries with the same id. The null is dropped and the lookup gives
// the first entry, but the class list keeps both, so a duplicate is hidden only from the lookup by
// id.
TEST(SkillCatalogue, TheFirstEntryOfAnIdWinsAndEveryClassGetsTheSameList) {
    engine::World world;
    engine::WorldScope scope(world);
    auto first = SkillOf(SkillId::PowerShot, 6.0f);
    auto second = SkillOf(SkillId::PowerShot, 9.0f);
    auto strike = SkillOf(SkillId::Strike);
    auto& manager = engine::GameObject::Create("Skills").AddComponent<SkillManager>(
        std::vector<std::shared_ptr<const SkillData>>{first, nullptr, second, strike});
    EXPECT_EQ(SkillManager::Instance(), &manager);
    EXPECT_EQ(manager.GetSkillData(SkillId::PowerShot), first);
    EXPECT_EQ(manager.GetSkillData(SkillId::Strike), strike);
    EXPECT_EQ(manager.GetSkillData(SkillId::Meteor), nullptr);
    const auto warriors = manager.GetAvailableSkillsForClass(HeroClass::Warrior);
    EXPECT_EQ(warriors, (std::vector<std::shared_ptr<const SkillData>>{first, second, strike}));
    EXPECT_EQ(manager.GetAvailableSkillsForClass(HeroClass::Mage), warriors);
    // A class value outside the named ones gets the same list too, since the class does not filter
    // anything.
    EXPECT_EQ(manager.GetAvailableSkillsForClass(static_cast<HeroClass>(42)), warriors);

    // A second catalogue gives way to the first.
    engine::GameObject& duplicate = engine::GameObject::Create("More skills");
    duplicate.AddComponent<SkillManager>();
    // The surplus manager may still exist right after it is added, so the count is taken only
    // after a step.
    world.Step(0.02f);
    EXPECT_EQ(SkillManager::Instance(), &manager);
    EXPECT_EQ(engine::FindObjectsOfType<SkillManager>().size(), 1u);
}

TEST(SkillCatalogue, InstanceMakesOneFromTheInstalledContentWhenTheSceneHasNone) {
    testing_support::ArenaWorld arena;
    // Find only looks and must come first: Instance creates the manager, and after that the scene
    // could no longer be shown to have started without one.
    ASSERT_EQ(engine::Service<SkillManager>::Find(), nullptr);
    SkillManager* made = SkillManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SkillManager::Instance(), made);
    EXPECT_EQ(made->GetAvailableSkillsForClass(HeroClass::Hunter).size(), 19u);
    EXPECT_EQ(made->GetSkillData(SkillId::Meteor)->skillEffectPrefab, "skill_effect_meteor");
}

// How many instances of the skill's effect template are out of the pool.
int Created(const SkillData& skill) {
    const engine::TemplateRef prefab = engine::TemplateLibrary::Of(engine::World::Current()).Find(skill.skillEffectPrefab);
    // Idle instances are included in this number; InUse subtracts them. A skill whose template is
    // not found counts as 0.
    return prefab ? AutoObjectPoolManager::Instance().CreatedCount(prefab) : 0;
}

// Created less idle: with 3 instances made and 2 lying idle, 1 is in use.
int InUse(const SkillData& skill) {
    const engine::TemplateRef prefab = engine::TemplateLibrary::Of(engine::World::Current()).Find(skill.skillEffectPrefab);
    if (!prefab) return 0;
    return Created(skill) - AutoObjectPoolManager::Instance().IdleCount(prefab);
}

// Walks through every id in one arena. An id missing from the table is expected to place nothing
// and log one warning with its name, so giving a skill a cast operation also means adding it to
// the table.
TEST(SkillDispatch, EveryIdStartsItsCooldownAndPlacesItsEffectOrWarns) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer, {0.0f, 0.0f, 0.0f});
    testing_support::FakeDamageable& monster = arena.Monster({3.0f, 0.0f, 0.0f});
    arena.Frames(1);
    enum class Effect { None, Recovery, SingleTarget, Area, Heal, Buff };
    const std::map<SkillId, Effect> expected{
        {SkillId::HPRecovery, Effect::Recovery},       {SkillId::MPRecovery, Effect::Recovery},
        {SkillId::PowerShot, Effect::SingleTarget},    {SkillId::Strike, Effect::SingleTarget},
        {SkillId::JudgementRay, Effect::Area},         {SkillId::ToxicCloud, Effect::Area},
        {SkillId::CurseOfWeakness, Effect::Area},      {SkillId::DivinePunishment, Effect::Area},
        {SkillId::MeteorFall, Effect::Area},           {SkillId::BlessingOfLife, Effect::Heal},
        {SkillId::SmokeScreen, Effect::Buff}};
    for (int id = 1; id <= kSkillIdCount; ++id) {
        const auto skillId = static_cast<SkillId>(id);
        SCOPED_TRACE(ToString(skillId));
        const auto data = SkillField::Shipped(skillId);
        ASSERT_NE(data, nullptr);
        SkillInstance skill(data, 1);
        LogCapture log(arena.world);
        // The counts are compared as differences, because effects placed by earlier casts in this
        // loop may still be out.
        const int before = InUse(*data);
        // The check that the count grows relies on each listed skill having a template of its own.
        // If two shared one, the second cast could be served from the pool already filled.
        const int createdBefore = Created(*data);
        arena.Cast(caster, skill, &monster.gameObject());
        EXPECT_TRUE(skill.isOnCooldown);
        EXPECT_GT(skill.cooldownTimer, 0.0f);
        const auto it = expected.find(skillId);
        const Effect effect = it != expected.end() ? it->second : Effect::None;
        // Every placed effect stays out of the pool until its own timer gives it back.
        EXPECT_EQ(Created(*data) > createdBefore, effect != Effect::None) << "the cast filled its template's pool";
        EXPECT_EQ(InUse(*data) - before, effect == Effect::None ? 0 : 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, ToString(skillId)), effect == Effect::None ? 1 : 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

TEST(SkillDispatch, AnAreaSkillWithoutATargetSpendsItsCooldownAndSoundOnly) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer, {1.0f, 0.0f, 2.0f});
    arena.Frames(1);
    // The shipped data is copied before it is changed, so the sound position set here does not
    // leak into the catalogue's entry.
    auto data = std::make_shared<SkillData>(*SkillField::Shipped(SkillId::JudgementRay));
    data->soundPosition = SoundPlayPosition::Target;
    SkillInstance skill(data, 1);
    LogCapture log(arena.world);
    arena.Cast(caster, skill, nullptr);
    EXPECT_TRUE(skill.isOnCooldown);
    EXPECT_EQ(InUse(*data), 0);
    // Casting without a target is an ordinary case and logs nothing, not even a warning.
    EXPECT_EQ(log.records.size(), 0u);
    const auto* sound = CombatSoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    // The sound is set to play at the target, yet it must still play when there is none. The table
    // of positions below shows that it then falls back to the caster.
    EXPECT_EQ(sound->PlayingSourceCount(), 1);
}

// The position of the one sound playing, if one is.
std::optional<engine::Vector3> PlayingSoundAt() {
    std::optional<engine::Vector3> at;
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        // If several sources were playing, the last one found would win, so this is meaningful
        // only while at most one sound plays.
        if (source->isPlaying()) at = source->transform().position();
    }
    return at;
}

TEST(SkillDispatch, TheSkillSoundPlaysAtTheCasterTheTargetOrTheOrigin) {
    const engine::Vector3 casterAt{1.0f, 0.0f, 2.0f};
    const engine::Vector3 targetAt{5.0f, 0.0f, -3.0f};
    struct Row {
        SoundPlayPosition position;
        bool withTarget;
        int soundIndex;
        std::optional<engine::Vector3> expected;
    };
    // Impact behaves like Caster, and Target falls back to the caster when there is no target. A
    // value outside the enum plays at the origin, and a sound index of -1 plays nothing, which the
    // empty optional stands for.
    const std::vector<Row> rows{
        {SoundPlayPosition::Caster, true, 0, casterAt},
        {SoundPlayPosition::Impact, true, 0, casterAt},
        {SoundPlayPosition::Target, true, 0, targetAt},
        {SoundPlayPosition::Target, false, 0, casterAt},
        {static_cast<SoundPlayPosition>(7), true, 0, engine::Vector3::zero()},
        {SoundPlayPosition::Caster, true, -1, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.position));
        // Each row gets its own arena, so a sound still playing from the row before cannot be
        // found by the search.
        SkillField arena;
        HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer, casterAt);
        testing_support::FakeDamageable& target = arena.Monster(targetAt);
        arena.Frames(1);
        // The meteor has no cast operation: only the cooldown and the sound happen.
        auto data = std::make_shared<SkillData>(*SkillField::Shipped(SkillId::Meteor));
        data->soundPosition = row.position;
        data->skillSoundIndex = row.soundIndex;
        SkillInstance skill(data, 1);
        arena.Cast(caster, skill, row.withTarget ? &target.gameObject() : nullptr);
        EXPECT_EQ(PlayingSoundAt(), row.expected);
    }
}

// Both failures are found only after the cooldown has begun, so the cast is spent even though no
// effect appears.
TEST(SkillDispatch, AMissingTemplateOrComponentLogsAnErrorAfterTheCooldownStarted) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    testing_support::FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
    arena.Frames(1);
    // An area skill whose template names nothing, and one whose template carries a heal.
    auto missing = SkillField::Skill(SkillId::MeteorFall, "no_such_template");
    auto wrong = SkillField::Skill(SkillId::MeteorFall, "skill_effect_blessing_of_life");
    for (const auto& data : {missing, wrong}) {
        SCOPED_TRACE(data->skillEffectPrefab);
        SkillInstance skill(data, 1);
        LogCapture log(arena.world);
        arena.Cast(caster, skill, &monster.gameObject());
        EXPECT_TRUE(skill.isOnCooldown);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "MeteorFall"), 1);
        // For the missing template this is 0 in any case, as there is no pool to count. It matters
        // for the wrong one, whose template exists: no instance of it may stay out after the
        // failed cast.
        EXPECT_EQ(InUse(*data), 0);
    }
    // Leaves time for a delayed hit to arrive before the monster is shown to be untouched.
    arena.For(3.0f);
    EXPECT_TRUE(monster.hits.empty());
}

TEST(SkillDispatch, ASingleTargetSkillNeedsALiveActiveTarget) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    testing_support::FakeDamageable& dead = arena.Monster({2.0f, 0.0f, 0.0f}, 10);
    dead.dead = true;
    testing_support::FakeDamageable& away = arena.Monster({2.0f, 0.0f, 1.0f});
    away.gameObject().SetActive(false);
    engine::GameObject& plain = engine::GameObject::Create("Rock");
    arena.Frames(1);
    const auto data = SkillField::Shipped(SkillId::PowerShot);
    // The four cases are a dead target, an inactive one, an object that cannot be damaged and no
    // target at all. The cast on nullptr is needed because a braced list must have a single
    // element type.
    for (engine::GameObject* target : {&dead.gameObject(), &away.gameObject(), &plain, static_cast<engine::GameObject*>(nullptr)}) {
        SkillInstance skill(data, 1);
        arena.Cast(caster, skill, target);
        EXPECT_TRUE(skill.isOnCooldown);
        // The effect is held back in each case, but the cooldown has still been spent.
        EXPECT_EQ(InUse(*data), 0);
    }
}

TEST(RecoveryAmount, PerValueTypeWithTheBaseAttributeAndRoundedHalfToEven) {
    SkillField arena;
    // The amounts need a hero with real stats, so it is spawned from a record instead of being
    // made by arena.Hero.
    HeroProcessor& hero = *arena.field->SpawnLocalHero(testing_support::ArenaWorld::Record(1), 0, {});
    arena.Frames(2);
    HeroStatsController& stats = *hero.StatsController();
    stats.unitStats->MaxHP = 1005;
    stats.unitStats->MaxMP = 300;
    stats.unitStats->MagicalAttack = 40;
    // The flag is set after the unit stats were written directly, so that values derived from them
    // are worked out again.
    stats.buffedStatsDirty = true;
    // The attribute is the base one: the final attributes must not be read.
    const int baseWIS = hero.GetBaseStats().WIS;
    // The gap makes a wrong read obvious: at a scaling of 0.5, another 500 WIS would add 250
    // percentage points, or 750 MP on a maximum of 300.
    stats.currentAttributes.WIS = baseWIS + 500;
    struct Row {
        SkillValueType type;
        float baseValue;
        float valuePerLevel;
        int level;
        float statScaling;
        StatType stat;
        bool isHP;
        int expected;
    };
    const float w = static_cast<float>(baseWIS);
    // Growth counts from level 1, so at level 3 the second row uses 10 + 1 × 2 = 12 %, and 12 % of
    // 1005 is 120.6, rounded to 121. The multiplier row gives (1.5 + 0.25) × 40 = 70 from the
    // magical attack. A flat 2.5 rounds to 2 and 3.5 to 4, both to the even neighbour.
    const std::vector<Row> rows{
        // 10 × 1005 / 100 = 100.5: half to even.
        {SkillValueType::PercentageMax, 10.0f, 0.0f, 1, 0.0f, StatType::None, true, 100},
        {SkillValueType::PercentageMax, 10.0f, 1.0f, 3, 0.0f, StatType::None, true, 121},
        {SkillValueType::PercentageMax, 15.0f, 0.0f, 1, 0.0f, StatType::None, false, 45},
        {SkillValueType::PercentageMax, 10.0f, 0.0f, 1, 0.5f, StatType::WIS, false, R((10.0f + 0.5f * w) * 300.0f / 100.0f)},
        // Scaling without a stat, or with no positive factor, adds nothing.
        {SkillValueType::PercentageMax, 10.0f, 0.0f, 1, 0.5f, StatType::None, true, 100},
        {SkillValueType::PercentageMax, 10.0f, 0.0f, 1, -1.0f, StatType::WIS, true, 100},
        {SkillValueType::Multiplier, 1.5f, 0.25f, 2, 0.0f, StatType::None, true, 70},
        {SkillValueType::BuffValue, 2.5f, 0.0f, 1, 0.0f, StatType::None, true, 2},
        {SkillValueType::BuffValue, 3.5f, 0.0f, 1, 0.0f, StatType::None, false, 4},
        // No lower bound.
        {SkillValueType::BuffValue, -7.0f, 0.0f, 1, 0.0f, StatType::None, true, -7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << ToString(row.type) << " " << row.baseValue << " L" << row.level);
        auto data = SkillOf(SkillId::HPRecovery);
        data->valueType = row.type;
        data->baseValue = row.baseValue;
        data->valuePerLevel = row.valuePerLevel;
        data->statScaling = row.statScaling;
        data->scalingStat = row.stat;
        const SkillInstance skill(data, row.level);
        // The call only computes the amount and the rows share one hero, so the expected values
        // assume that no row changes its stats.
        EXPECT_EQ(RecoverySkillExecutor::CalculateRecoveryAmount(skill, hero, row.isHP), row.expected);
    }
}

}  // namespace
}  // namespace game
