// The two damage skill effects cast through the dispatch on the test field: the wave and hit
// timings and the return to the pool, the first wave's frozen choice, the nearest-only and
// uncapped choices, the PvP and party filter, the extras of an area hit, the end of a
// single-target sequence, and the skill-effects display setting.
#include <gtest/gtest.h>

#include <vector>

#include "combat/area_damage_effect.h"
#include "combat/hero_stats_controller.h"
#include "combat/preference_keys.h"
#include "combat/single_target_damage_effect.h"
#include "combat/status_effect_controller.h"
#include "engine/particle_system.h"
#include "engine/preferences.h"
#include "engine/time.h"
#include "support/log_capture.h"
#include "support/skill_field.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::FakeDamageable;
using testing_support::SkillField;
using testing_support::StrikeScript;

// The times, since `from`, of the frames in which each unit got a hit, and of the effect's return.
struct Timeline {
    std::vector<float> hits;
    // Stays at -1 when the effect has not returned by the end of the watch.
    float returned = -1.0f;
};

// Gives the first effect found, or null. The cases have one cast running when they ask, so the
// first is the one they mean.
template <typename Effect>
Effect* Active() {
    auto found = engine::FindObjectsOfType<Effect>();
    return found.empty() ? nullptr : found.front();
}

// Call it right after the cast: the times count from the moment of the call, and the effect is
// looked up once, before any frame runs. Hits the unit already had are left out. The pointer stays
// usable after the effect ends, because returning to the pool deactivates the object and does not
// destroy it.
template <typename Effect>
Timeline Watch(SkillField& arena, FakeDamageable& unit, float seconds) {
    Timeline t;
    Effect* effect = Active<Effect>();
    const float from = engine::Time::time();
    std::size_t seen = unit.hits.size();
    arena.RunUntil(from, seconds, 0.01f, [&](float now) {
        // Catches up on all hits since the last frame, so two hits in one frame are noted as two
        // equal times.
        for (; seen < unit.hits.size(); ++seen) t.hits.push_back(now);
        if (t.returned < 0.0f && effect != nullptr && !effect->gameObject().activeSelf()) t.returned = now;
    });
    return t;
}

// The tolerance is one step of 0.01 s plus a little for float error, since a hit is seen at the
// end of the frame it falls in. A wrong count leaves the helper before the loop can index past the
// shorter list.
void ExpectTimes(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.0105f) << i;
}

class AreaCast : public testing::Test {
protected:
    // A cast of an area skill of these effect fields at the target's place.
    void Cast(const json& fields, engine::GameObject& target, std::shared_ptr<SkillData> skill = nullptr) {
        arena.EffectTemplate("test_area", "AreaDamageEffect", fields);
        if (skill == nullptr) skill = SkillField::Skill(SkillId::MeteorFall, "test_area");
        // Set for a passed skill too, so callers can create theirs with an empty prefab name.
        skill->skillEffectPrefab = "test_area";
        // Kept in the fixture because the waves run in later frames, after Cast has returned. The
        // next cast replaces it.
        instance.emplace(skill, 1);
        arena.Cast(caster, *instance, &target);
    }

    SkillField arena;
    // Must stay below `arena`, since members are initialised in the order they are declared and
    // the hero is made by the field.
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    std::optional<SkillInstance> instance;
};

TEST_F(AreaCast, WavesFallOnTheirTimesAndTheObjectReturnsAfterItsLife) {
    struct Row {
        json fields;
        std::vector<float> waves;
        float returned;
    };
    // Wave n falls at initialDelay + n * hitInterval, counting from 0, and the object returns at
    // initialDelay + totalHits * hitInterval + additionalDuration. For the second row the last
    // wave is at 0.2 + 6 * 0.1 = 0.8 and the return at 0.2 + 7 * 0.1 + 0.5 = 1.4. The first row
    // uses the effect's defaults.
    const std::vector<Row> rows{
        {json::object(), {0.5f, 0.8f, 1.1f, 1.4f, 1.7f}, 3.0f},
        {json{{"initialDelay", 0.2}, {"hitInterval", 0.1}, {"totalHits", 7}, {"additionalDuration", 0.5}},
         {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f},
         1.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fields.dump());
        FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
        arena.Frames(1);
        Cast(row.fields, monster.gameObject());
        const Timeline t = Watch<AreaDamageEffect>(arena, monster, row.returned + 0.5f);
        ExpectTimes(t.hits, row.waves);
        EXPECT_NEAR(t.returned, row.returned, 0.0105f);
        // Removed so that the next row's cast finds its own monster alone at this place.
        engine::Destroy(monster.gameObject());
    }
}

TEST_F(AreaCast, TheFirstWaveChoosesWhoIsStruckForTheWholeCast) {
    FakeDamageable& chosen = arena.Monster({2.0f, 0.0f, 0.0f});
    FakeDamageable& later = arena.Monster({20.0f, 0.0f, 0.0f});
    arena.Frames(1);
    Cast(json::object(), chosen.gameObject());
    // 0.6 s lies after the first wave at 0.5 s and before the second at 0.8 s, so the choice is
    // made when the two swap places.
    arena.For(0.6f, 0.01f);
    // The chosen one walks out of the radius, the other one into it.
    chosen.transform().SetPosition({30.0f, 0.0f, 0.0f});
    later.transform().SetPosition({2.0f, 0.0f, 0.0f});
    arena.For(2.0f, 0.01f);
    // One hit from the first wave, and four more although it now stands outside the radius.
    EXPECT_EQ(chosen.hits.size(), 5u);
    EXPECT_TRUE(later.hits.empty());
}

TEST_F(AreaCast, NobodyInRangeAtTheFirstWaveStrikesNobodyAtAll) {
    FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
    arena.Frames(1);
    Cast(json::object(), monster.gameObject());
    // It leaves before the first wave at 0.5 s and is back at 0.7 s. The four waves from 0.8 s on
    // would strike it if the choice were made again, or put off until somebody is in range.
    monster.transform().SetPosition({40.0f, 0.0f, 0.0f});
    arena.For(0.7f, 0.01f);
    monster.transform().SetPosition({2.0f, 0.0f, 0.0f});
    arena.For(2.5f, 0.01f);
    EXPECT_TRUE(monster.hits.empty());
}

TEST_F(AreaCast, NearestOnlyOrEveryOneInRangeOrTheCap) {
    struct Row {
        json fields;
        int monsters;
        int struck;  // the nearest `struck` ones
    };
    // The three rows cover the single nearest target, a maxTargets of 0 meaning no cap, and the
    // default cap, which takes 10 of the 12.
    for (const Row& row : {Row{json{{"affectMultipleTargets", false}}, 3, 1}, Row{json{{"maxTargets", 0}}, 12, 12},
                           Row{json::object(), 12, 10}}) {
        SCOPED_TRACE(row.fields.dump());
        // A field of its own for each row, so monsters of an earlier row cannot take up places
        // under the cap.
        SkillField field;
        HeroProcessor& hero = field.Hero("caster", HeroType::LocalPlayer);
        std::vector<FakeDamageable*> monsters;
        // The first stands at the centre, the others ever farther out, all within the radius 5.
        for (int i = 0; i < row.monsters; ++i) {
            // The distance grows with the index, which is what lets `i < row.struck` name the
            // nearest ones. The last of twelve stands at (3.85, 0, 0.2), about 3.86 from the
            // centre.
            monsters.push_back(&field.Monster({0.35f * static_cast<float>(i), 0.0f, 0.1f * static_cast<float>(i % 3)}));
        }
        field.Frames(1);
        field.EffectTemplate("test_area", "AreaDamageEffect", row.fields);
        SkillInstance skill(SkillField::Skill(SkillId::MeteorFall, "test_area"), 1);
        field.Cast(hero, skill, &monsters.front()->gameObject());
        field.For(2.5f, 0.01f);
        for (int i = 0; i < row.monsters; ++i) {
            EXPECT_EQ(monsters[i]->hits.size(), i < row.struck ? 5u : 0u) << i;
        }
    }
}

// For the local player and party members the field's mode decides, for another player or a bot the
// caster's own flag. An attack on the caster opens the attacker to the strike without either. A
// shared party overrules all of these, as the fifth row shows with both the field's mode and an
// attack set.
TEST(AreaCastFilter, OtherHeroesAreStruckByPvPOrTheirAttackAndNeverInTheCastersParty) {
    struct Row {
        HeroType caster;
        bool casterPvP;
        bool fieldPvP;
        bool attackedCaster;
        bool sameParty;
        bool struck;
    };
    const std::vector<Row> rows{
        {HeroType::LocalPlayer, false, false, false, false, false},
        {HeroType::LocalPlayer, false, false, true, false, true},
        {HeroType::LocalPlayer, false, true, false, false, true},
        {HeroType::LocalPlayer, true, false, false, false, false},  // the field's mode counts, not its own
        {HeroType::LocalPlayer, false, true, true, true, false},
        {HeroType::LocalPartyMember, false, true, false, false, true},
        {HeroType::LocalPartyMember, true, false, false, false, false},
        {HeroType::OtherPlayer, true, false, false, false, true},
        {HeroType::OtherPlayer, false, true, false, false, false},
        {HeroType::Bot, false, false, true, false, true},
        {HeroType::Bot, true, true, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.caster) << row.casterPvP << row.fieldPvP
                                        << row.attackedCaster << row.sameParty);
        SkillField arena;
        arena.field->pvpMode = row.fieldPvP;
        // Party membership is marked as known in every row, so a row without a shared party means
        // two strangers and not an open question.
        arena.field->SetPartyGroupsKnown(true);
        HeroProcessor& caster = arena.Hero("caster", row.caster);
        caster.SetPvPMode(row.casterPvP);
        HeroProcessor& other = arena.Hero("other", HeroType::OtherPlayer, {2.0f, 0.0f, 0.0f});
        arena.Frames(1);
        if (row.sameParty) {
            arena.field->JoinPartyGroup(caster, "caster");
            arena.field->JoinPartyGroup(other, "caster");
        }
        // A hit of 0 damage makes the other hero an attacker of the caster without costing health.
        if (row.attackedCaster) caster.TakeDamage(0, &other.gameObject(), game::DamageType::Normal, false, false);
        arena.EffectTemplate("test_area", "AreaDamageEffect", json::object());
        SkillInstance skill(SkillField::Skill(SkillId::MeteorFall, "test_area"), 1);
        arena.Cast(caster, skill, &other.gameObject());
        // Just past the first wave at 0.5 s, when the targets are chosen. The other hero stands 2
        // away, well in range, so an empty choice comes from the filter.
        arena.For(0.6f, 0.01f);
        const auto* effect = Active<AreaDamageEffect>();
        ASSERT_NE(effect, nullptr);
        // Without this check, an effect that had not chosen yet would look the same as one that
        // chose nobody.
        ASSERT_TRUE(effect->HasSelected());
        EXPECT_EQ(effect->SelectedTargets().size(), row.struck ? 1u : 0u);
    }
}

TEST_F(AreaCast, DamageOverTimeTakesItsShareOfTheHitAndBadLevelValuesSkipTheirExtraWithAnError) {
    FakeDamageable& poisoned = arena.Monster({2.0f, 0.0f, 0.0f});
    arena.Frames(1);
    auto skill = SkillField::Skill(SkillId::ToxicCloud, "");
    for (auto [type, value] : {std::pair{SkillLevelEffectType::DotDuration, 3.0f},
                               {SkillLevelEffectType::DotDamagePerTick, 10.0f},
                               {SkillLevelEffectType::DotTickInterval, 1.0f}}) {
        SkillLevelEffect effect;
        effect.effectType = type;
        effect.baseValue = value;
        skill->levelEffects.push_back(effect);
    }
    // The scripted hit of 205 with a value of 10 per tick gives 205 * 10 / 100 = 20.5 damage a
    // tick.
    arena.script.results.push_back(StrikeScript::Hit(205));
    Cast(json{{"totalHits", 1}, {"applyDoT", true}, {"damageType", "Poison"}}, poisoned.gameObject(), skill);
    arena.For(0.55f, 0.01f);
    const StatusEffect* dot = poisoned.GetComponent<StatusEffectController>()->FindEffect(StatusEffectType::DoT);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->damagePerTick, 20.5f);
    EXPECT_EQ(dot->damageType, game::DamageType::Poison);
    EXPECT_EQ(dot->source.Get(), &caster.gameObject());
    // The first tick rounds 20.5 half to even.
    arena.For(1.0f, 0.01f);
    // The first entry is the hit itself at 0.5 s, the second the tick 1 s later. Rounding half up
    // would have given 21.
    ASSERT_GE(poisoned.hits.size(), 2u);
    EXPECT_EQ(poisoned.hits[1].damage, 20);
    EXPECT_TRUE(poisoned.hits[1].isDoT);

    // Every extra switched on, none with its level values: the hit lands, nothing else does.
    FakeDamageable& plain = arena.Monster({30.0f, 0.0f, 0.0f});
    arena.Frames(1);
    // Starts before the cast, so the errors logged when the wave lands are counted.
    testing_support::LogCapture log(arena.world);
    Cast(json{{"totalHits", 1}, {"applyStun", true}, {"applyDoT", true}, {"applyDefenseReduction", true}},
         plain.gameObject(), SkillField::Skill(SkillId::CurseOfWeakness, ""));
    arena.For(0.55f, 0.01f);
    EXPECT_EQ(plain.hits.size(), 1u);
    EXPECT_TRUE(plain.GetComponent<StatusEffectController>()->ActiveTypes().empty());
    // One error for each of the three extras: a failed one does not keep the others from being
    // tried.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "CurseOfWeakness"), 3);
}

TEST_F(AreaCast, ADeadCasterStopsTheRemainingWavesAndWithoutAFieldNobodyIsStruck) {
    FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
    // A root that finds a stats sibling when it wakes, so a hit can kill it.
    engine::GameObject& mortalObject = engine::GameObject::Create("Hero_mortal");
    // Added before the HeroProcessor, so it is already there when the root looks for it.
    mortalObject.AddComponent<HeroStatsController>();
    HeroProcessor& mortal = mortalObject.AddComponent<HeroProcessor>();
    mortal.SetHeroType(HeroType::Bot);
    arena.Frames(1);
    arena.EffectTemplate("test_area", "AreaDamageEffect", json::object());
    SkillInstance skill(SkillField::Skill(SkillId::MeteorFall, "test_area"), 1);
    arena.Cast(mortal, skill, &monster.gameObject());
    // 0.9 s lies between the waves at 0.8 s and 1.1 s, so two hits have landed when the caster
    // dies and three are still to come.
    arena.For(0.9f, 0.01f);
    mortal.ApplyDamage(1000000);
    ASSERT_TRUE(mortal.IsDead());
    arena.For(2.0f, 0.01f);
    EXPECT_EQ(monster.hits.size(), 2u);

    // The second half runs in a world without a field. The monster stands within the radius, so
    // the missing field is what spares it.
    SkillField bare(false);
    HeroProcessor& hero = bare.Hero("caster", HeroType::LocalPlayer);
    FakeDamageable& near = bare.Monster({1.0f, 0.0f, 0.0f});
    bare.Frames(1);
    bare.EffectTemplate("test_area", "AreaDamageEffect", json::object());
    SkillInstance cast(SkillField::Skill(SkillId::MeteorFall, "test_area"), 1);
    bare.Cast(hero, cast, &near.gameObject());
    const Timeline t = Watch<AreaDamageEffect>(bare, near, 3.5f);
    EXPECT_TRUE(t.hits.empty());
    // The effect still lives its full 3.0 s and returns to the pool, even with nobody to strike.
    EXPECT_NEAR(t.returned, 3.0f, 0.0105f);
}

TEST_F(AreaCast, HiddenSkillEffectsPauseAndClearTheParticlesWhileTheDamageLands) {
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        // Set before the cast, so the effect starts under the setting being tested.
        engine::Preferences::Current().SetInt(PreferenceKeys::SkillEffects, setting);
        FakeDamageable& monster = arena.Monster({2.0f, 0.0f, 0.0f});
        arena.Frames(1);
        Cast(json::object(), monster.gameObject());
        const auto* effect = Active<AreaDamageEffect>();
        ASSERT_NE(effect, nullptr);
        const auto particles = effect->GetComponentsInChildren<engine::ParticleSystem>();
        ASSERT_EQ(particles.size(), 2u);
        for (const engine::ParticleSystem* p : particles) {
            // Checked right after the cast, with no frame in between: with the setting at 0 the
            // particles are already neither playing nor alive.
            EXPECT_EQ(p->isPlaying(), setting == 1);
            EXPECT_EQ(p->IsAlive(), setting == 1);
        }
        // Runs past the return at 3.0 s, so the next round's lookup does not meet this round's
        // effect.
        arena.For(3.1f, 0.01f);
        EXPECT_EQ(monster.hits.size(), 5u);
        engine::Destroy(monster.gameObject());
    }
}

// The counterpart of AreaCast for a skill with one target: the level effects passed in decide the
// number of hits and the extras, and the instance is again kept alive for the frames after the
// cast. `caster` depends on `arena` being declared first.
class SingleCast : public testing::Test {
protected:
    void Cast(engine::GameObject& target, const std::vector<SkillLevelEffect>& levels, const json& fields = json::object()) {
        arena.EffectTemplate("test_single", "SingleTargetDamageEffect", fields);
        auto skill = SkillField::Skill(SkillId::PowerShot, "test_single");
        skill->levelEffects = levels;
        instance.emplace(skill, 1);
        arena.Cast(caster, *instance, &target);
    }
    static SkillLevelEffect Level(SkillLevelEffectType type, float value) {
        SkillLevelEffect effect;
        effect.effectType = type;
        effect.baseValue = value;
        return effect;
    }

    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    std::optional<SkillInstance> instance;
};

TEST_F(SingleCast, HitsFollowTheMultiHitCountRoundedHalfToEven) {
    struct Row {
        std::optional<float> multiHitCount;
        std::vector<float> hits;
        float returned;
    };
    // Hits start at 0.3 s and follow 0.1 s apart, and each one puts off the return by 0.1 s from a
    // base of 1.9 s: three hits give 1.9 + 0.3 = 2.2. The halves go to the even neighbour, so 0.5
    // means no hit, 2.5 two and 3.5 four. Without a count there is one hit.
    const std::vector<Row> rows{
        {3.0f, {0.3f, 0.4f, 0.5f}, 2.2f},
        {0.5f, {}, 1.9f},
        {std::nullopt, {0.3f}, 2.0f},
        {2.5f, {0.3f, 0.4f}, 2.1f},
        {3.5f, {0.3f, 0.4f, 0.5f, 0.6f}, 2.3f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.multiHitCount.value_or(-1.0f));
        FakeDamageable& monster = arena.Monster({3.0f, 0.0f, 0.0f});
        arena.Frames(1);
        std::vector<SkillLevelEffect> levels;
        if (row.multiHitCount) levels.push_back(Level(SkillLevelEffectType::MultiHitCount, *row.multiHitCount));
        Cast(monster.gameObject(), levels);
        const Timeline t = Watch<SingleTargetDamageEffect>(arena, monster, row.returned + 0.5f);
        ExpectTimes(t.hits, row.hits);
        EXPECT_NEAR(t.returned, row.returned, 0.0105f);
        engine::Destroy(monster.gameObject());
    }
}

TEST_F(SingleCast, AMissTheTargetsDeathOrTheCastersLossEndsTheSequence) {
    const std::vector<SkillLevelEffect> three{Level(SkillLevelEffectType::MultiHitCount, 3.0f)};
    FakeDamageable& missed = arena.Monster({3.0f, 0.0f, 0.0f});
    arena.Frames(1);
    // The third result is there to show that it is not used: the miss ends the sequence after two
    // resolves, and a miss leaves no entry in the target's hits.
    arena.script.results = {StrikeScript::Hit(50), StrikeScript::Miss(), StrikeScript::Hit(50)};
    Cast(missed.gameObject(), three);
    arena.For(2.5f, 0.01f);
    EXPECT_EQ(missed.hits.size(), 1u);
    EXPECT_EQ(arena.script.resolves, 2);

    FakeDamageable& dying = arena.Monster({3.0f, 0.0f, 1.0f}, 120);
    arena.Frames(1);
    // Reset so that the count below covers this cast alone.
    arena.script.resolves = 0;
    Cast(dying.gameObject(), three);
    arena.For(2.5f, 0.01f);
    // The second hit kills the monster, and the third is not even resolved.
    EXPECT_EQ(dying.hits.size(), 2u);
    EXPECT_EQ(arena.script.resolves, 2);

    // The caster's object is the attacker of every hit: once it is gone no hit follows.
    FakeDamageable& spared = arena.Monster({3.0f, 0.0f, 2.0f});
    arena.Frames(1);
    Cast(spared.gameObject(), three);
    // Between the hits at 0.3 s and 0.4 s, so exactly one has landed when the caster goes.
    arena.For(0.35f, 0.01f);
    // This has to be the last part of the case, because the casts above use the same caster.
    engine::Destroy(caster.gameObject());
    arena.For(2.5f, 0.01f);
    EXPECT_EQ(spared.hits.size(), 1u);
}

TEST_F(SingleCast, AStunWithoutItsDurationLogsAnErrorAndDropsTheRemainingHits) {
    FakeDamageable& monster = arena.Monster({3.0f, 0.0f, 0.0f});
    arena.Frames(1);
    testing_support::LogCapture log(arena.world);
    Cast(monster.gameObject(), {Level(SkillLevelEffectType::MultiHitCount, 3.0f)}, json{{"applyStun", true}});
    arena.For(2.5f, 0.01f);
    // The hit lands before its stun is looked up, so it counts. The single error below shows that
    // the sequence stopped there and did not fail once per hit.
    EXPECT_EQ(monster.hits.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "stun duration"), 1);

    FakeDamageable& stunned = arena.Monster({3.0f, 0.0f, 1.0f});
    arena.Frames(1);
    Cast(stunned.gameObject(),
         {Level(SkillLevelEffectType::MultiHitCount, 2.0f), Level(SkillLevelEffectType::StunDuration, 1.5f)},
         json{{"applyStun", true}});
    // Past both hits, at 0.3 s and 0.4 s, and well within the 1.5 s of the stun, so it can still
    // be found.
    arena.For(0.45f, 0.01f);
    EXPECT_EQ(stunned.hits.size(), 2u);
    const StatusEffect* stun = stunned.GetComponent<StatusEffectController>()->FindEffect(StatusEffectType::Stun);
    ASSERT_NE(stun, nullptr);
    EXPECT_EQ(stun->duration, 1.5f);
    EXPECT_EQ(stun->source.Get(), &caster.gameObject());
}

}  // namespace
}  // namespace game
