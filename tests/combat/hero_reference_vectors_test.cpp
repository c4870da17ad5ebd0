// Runs the independently computed reference vectors of the hero's stats, the set effects and the
// status effects. Floats compare exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "combat/combat_set_effects.h"
#include "combat/hero_stats_controller.h"
#include "combat/motion_names.h"
#include "combat/status_effect_controller.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "persistence/equipment_stat_totals.h"
#include "support/arena_world.h"
#include "support/counting_stats.h"
#include "support/fake_damageable.h"
#include "support/fake_hero_root.h"
#include "support/reference_rows.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::EnumOf;
using testing_support::CountingStats;
using testing_support::F;

// ---- Hero stats ------------------------------------------------------------------------------

void CurrentHPMPRow(const json& in, const json& out, engine::Random&) {
    // The function is static and gets everything as arguments, so these rows need no world and no
    // component. The hero type matters only as the question whether this is the local player.
    const auto restored = HeroStatsController::RestoredHPMP(
        EnumOf<HeroType>(in.at("heroType")) == HeroType::LocalPlayer, in.at("preserveHPMP").get<bool>(),
        F(in.at("lastHP")), F(in.at("lastMP")), in.at("maxHP").get<int>(), in.at("maxMP").get<int>(),
        in.at("currentHP").get<int>(), in.at("currentMP").get<int>());
    EXPECT_EQ(restored.hp, out.at("currentHP").get<int>());
    EXPECT_EQ(restored.mp, out.at("currentMP").get<int>());
}

void EquipmentRow(const json& in, const json& out, engine::Random&) {
    UnitStats s;
    testing_support::ReadUnitStats(in, s);
    EquipmentStatTotals totals;
    const json& t = in.at("totals");
    totals.PhysicalAttack = t.at("physicalAttack").get<int>();
    totals.MagicalAttack = t.at("magicalAttack").get<int>();
    totals.PhysicalDefense = t.at("physicalDefense").get<int>();
    totals.MagicResist = t.at("magicResist").get<int>();
    // Adds into s in place, on top of the values read from the row. Defence and magic resist are
    // then checked under the unit's own names, AC and MR.
    HeroStatsController::AddEquipmentCombatValues(s, totals);
    EXPECT_EQ(s.PhysicalAttack, out.at("PhysicalAttack").get<int>());
    EXPECT_EQ(s.MagicalAttack, out.at("MagicalAttack").get<int>());
    EXPECT_EQ(s.AC, out.at("AC").get<int>());
    EXPECT_EQ(s.MR, out.at("MR").get<int>());
}

// Only the fields the row gives are compared; the others are the rows' inputs unchanged.
void ExpectFields(const json& out, const UnitStats& s) {
    // The expectation starts as a copy of the result, and the row then overwrites the fields it
    // names. If the result has AC 5 and MR 7 and the row gives only AC, MR is compared with
    // itself, so a row must list a field to have it checked.
    UnitStats want = s;
    testing_support::ReadUnitStats(out, want);
    EXPECT_EQ(s, want);
}

void ClampRow(const json& in, const json& out, engine::Random&) {
    UnitStats s;
    testing_support::ReadUnitStats(in, s);
    HeroStatsController::ClampStats(s);
    ExpectFields(out, s);
}

void BuffedRow(const json& in, const json& out, engine::Random&) {
    UnitStats s;
    testing_support::ReadUnitStats(in, s);
    // All three values are floats, so swapping two would still compile. The order is evasion,
    // attack speed, defence reduction.
    HeroStatsController::ApplyBuffs(s, F(in.at("evasionBuff")), F(in.at("attackSpeedBuff")),
                                    F(in.at("defenseReductionDebuff")));
    ExpectFields(out, s);
}

void RegenerationRow(const json& in, const json& out, engine::Random&) {
    engine::World world;
    // Create puts objects into the current world, so the scope has to stand before the first one.
    // Being declared after the world, it also ends before the world is destroyed.
    engine::WorldScope scope(world);
    auto& stats = engine::GameObject::Create("Hero").AddComponent<HeroStatsController>();
    // The limits and rates are written straight into the unit's stats, so the row decides them
    // alone and no hero data or recalculation has a part in the result.
    stats.unitStats->MaxHP = in.at("maxHP").get<int>();
    stats.unitStats->MaxMP = in.at("maxMP").get<int>();
    stats.unitStats->HPRegen = F(in.at("HPRegen"));
    stats.unitStats->MPRegen = F(in.at("MPRegen"));
    stats.currentHP = in.at("currentHP").get<int>();
    stats.currentMP = in.at("currentMP").get<int>();
    const json& steps = in.at("steps");
    ASSERT_EQ(steps.size(), out.at("steps").size());
    // One controller goes through all the steps, so each expected state rests on the ones before
    // it, and the first mismatch is the one to look at.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const json& step = steps[i];
        if (step.contains("dt")) {
            // UpdateRegeneration takes no time argument, so the world has to be stepped first to
            // give the frame its length.
            world.Step(F(step["dt"]));
            stats.UpdateRegeneration();
        } else if (step.contains("damage")) {
            stats.TakeDamage(step["damage"].get<int>());
        } else {
            (void)stats.UseMP(step.at("useMP").get<int>());
        }
        const json& after = out.at("steps")[i];
        EXPECT_EQ(stats.CurrentHP(), after.at("currentHP").get<int>());
        EXPECT_EQ(stats.CurrentMP(), after.at("currentMP").get<int>());
        // The timer is compared as well, because a wrong carry-over between ticks would otherwise
        // show in HP or MP only some steps later.
        EXPECT_EQ(stats.regenTimer, F(after.at("regenTimer")));
    }
}

// ---- Status effects --------------------------------------------------------------------------

// The controller on the row's clock, recording which visuals it played.
class ScriptedStatusEffects : public StatusEffectController {
public:
    float now = 0.0f;
    std::vector<std::string> visuals;

protected:
    // Effect times are measured against this clock, which moves only when a row sets it. Expiry
    // and tick times therefore do not depend on the world's frames.
    [[nodiscard]] float Now() const override { return now; }
    void PlayVisual(const StatusEffect& effect) override { visuals.emplace_back(ToString(effect.effectType)); }
};

// A unit with status effects, either a hero or a plain damageable. The stats and animator pointers
// stay null for a plain unit, so their users have to check them. Construction creates objects and
// therefore needs a current world.
struct StatusUnit {
    engine::GameObject& object;
    engine::GameObject& caster;
    testing_support::FakeDamageable* unit;
    CountingStats* stats = nullptr;
    engine::Animator* animator = nullptr;
    ScriptedStatusEffects* effects;

    explicit StatusUnit(const json& in)
        : object(engine::GameObject::Create("Unit")), caster(engine::GameObject::Create("caster")) {
        // Kept inactive until every component is on it, so the status controller, which is added
        // last, wakes with its unit, stats and animator already in place.
        object.SetActive(false);
        const bool hero = in.at("unit").get<std::string>() == "hero";
        unit = &object.AddComponent<testing_support::FakeDamageable>();
        if (in.contains("hp")) unit->hp = in["hp"].get<int>();
        if (hero) {
            object.AddComponent<testing_support::FakeHeroRoot>();
            stats = &object.AddComponent<CountingStats>();
            animator = &object.AddComponent<engine::Animator>();
            animator->SetController(engine::AnimatorControllerLibrary::Of(engine::World::Current()).Find("hero_single_hit"));
        }
        effects = &object.AddComponent<ScriptedStatusEffects>();
        object.SetActive(true);
    }
    // A unit without an animator answers false every time, so comparing the state before and after
    // a call also holds for plain units.
    [[nodiscard]] bool StunShown() const { return animator != nullptr && animator->GetBool(MotionNames::IsStunned); }
};

engine::GameObject* SourceOf(StatusUnit& u, const json& call) {
    // A missing or null source means none. Any string stands for the one caster, whatever its
    // text.
    return call.contains("source") && call["source"].is_string() ? &u.caster : nullptr;
}

void ExpectQuery(StatusUnit& u, const json& want) {
    const ScriptedStatusEffects& e = *u.effects;
    EXPECT_EQ(e.IsStunned(), want.at("IsStunned").get<bool>());
    std::set<std::string> has;
    // The loop relies on the enumerators being contiguous from 0 and on AttackSpeedBuff being the
    // last. A type added behind it would not be asked until this bound is moved.
    for (int t = 0; t <= static_cast<int>(StatusEffectType::AttackSpeedBuff); ++t) {
        if (e.HasStatusEffect(static_cast<StatusEffectType>(t))) has.insert(std::string(ToString(static_cast<StatusEffectType>(t))));
    }
    EXPECT_EQ(has, want.at("HasStatusEffect").get<std::set<std::string>>());
    EXPECT_EQ(e.GetActiveEvasionBuff(), F(want.at("GetActiveEvasionBuff")));
    EXPECT_EQ(e.GetActiveAttackSpeedBuff(), F(want.at("GetActiveAttackSpeedBuff")));
    EXPECT_EQ(e.GetActiveDefenseReductionDebuff(), F(want.at("GetActiveDefenseReductionDebuff")));
    const json& table = want.at("effects");
    // Equal sizes together with finding every named entry below mean that both tables hold the
    // same types, with no extra one on either side.
    EXPECT_EQ(e.ActiveTypes().size(), table.size());
    for (const auto& [name, fields] : table.items()) {
        SCOPED_TRACE(name);
        const StatusEffect* effect = e.FindEffect(EnumOf<StatusEffectType>(json(name)));
        ASSERT_NE(effect, nullptr);
        // Maps the row's field names to the effect's floats. The lookup below uses at(), which
        // throws on an unknown name, so a misspelt or new field in a row fails the test instead of
        // being skipped.
        const std::map<std::string, float> floats = {
            {"duration", effect->duration},       {"remainingDuration", effect->remainingDuration},
            {"damagePerTick", effect->damagePerTick}, {"tickInterval", effect->tickInterval},
            {"nextTickTime", effect->nextTickTime},   {"buffValue", effect->buffValue},
            {"debuffValue", effect->debuffValue},     {"effectInterval", effect->effectInterval},
            {"nextEffectTime", effect->nextEffectTime}, {"effectYOffset", effect->effectYOffset}};
        for (const auto& [key, value] : fields.items()) {
            if (key == "source") {
                EXPECT_EQ(effect->source.Get(), &u.caster);
            } else if (key == "damageType") {
                EXPECT_EQ(effect->damageType, EnumOf<DamageType>(value));
            } else if (key == "effectIndex") {
                EXPECT_EQ(effect->effectIndex, value.get<int>());
            } else {
                EXPECT_EQ(floats.at(key), F(value)) << key;
            }
        }
    }
    if (want.contains("hp")) {
        // A unit that was given no HP reads as -1 here.
        EXPECT_EQ(u.unit->hp.value_or(-1), want["hp"].get<int>());
    }
}

void StatusEffectRow(const json& in, const json& out, engine::Random&) {
    // Must come before the unit, whose constructor creates its objects in the current world.
    testing_support::ArenaWorld arena(false);
    StatusUnit u(in);
    const json& calls = in.at("calls");
    ASSERT_EQ(calls.size(), out.at("calls").size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const json& call = calls[i];
        const json& want = out.at("calls")[i];
        const std::string name = call.at("call").get<std::string>();
        // Hits and notifications pile up over the whole row, so each call is judged by the
        // difference from these snapshots. If 3 hits were recorded before a call and 5 after it,
        // the ticks of that call are entries 3 and 4. Only the visuals are cleared instead.
        const std::vector<StatusEffectType> before = u.effects->ActiveTypes();
        const std::size_t hitsBefore = u.unit->hits.size();
        const int notificationsBefore = u.stats != nullptr ? u.stats->notifications : 0;
        const bool stunBefore = u.StunShown();
        const bool deadBefore = u.unit->dead;
        u.effects->visuals.clear();
        // A call without a time of its own keeps the clock of the call before.
        if (call.contains("now")) u.effects->now = F(call["now"]);
        // Stays None for calls that apply nothing, so an "added:" note on such a call cannot match
        // the kind of an effect really applied.
        StatusEffectType applied = StatusEffectType::None;
        if (name == "ApplyStatusEffect") {
            applied = EnumOf<StatusEffectType>(call.at("effectType"));
            u.effects->ApplyStatusEffect(applied, F(call.at("duration")), SourceOf(u, call));
        } else if (name == "ApplyBuffEffect") {
            applied = EnumOf<StatusEffectType>(call.at("effectType"));
            u.effects->ApplyBuffEffect(applied, F(call.at("duration")), F(call.at("buffValue")), SourceOf(u, call),
                                       call.at("effectIndex").get<int>(), F(call.at("effectInterval")),
                                       F(call.at("effectYOffset")));
        } else if (name == "ApplyDebuffEffect") {
            applied = EnumOf<StatusEffectType>(call.at("effectType"));
            u.effects->ApplyDebuffEffect(applied, F(call.at("duration")), F(call.at("debuffValue")),
                                         SourceOf(u, call), call.at("effectIndex").get<int>(),
                                         F(call.at("effectInterval")), F(call.at("effectYOffset")));
        } else if (name == "ApplyDoTEffect") {
            // The DoT call carries no effect type in the row, so the kind is set here for the
            // notification check.
            applied = StatusEffectType::DoT;
            u.effects->ApplyDoTEffect(F(call.at("duration")), F(call.at("damagePerTick")), F(call.at("tickInterval")),
                                      SourceOf(u, call), nullptr, EnumOf<DamageType>(call.at("damageType")),
                                      call.at("effectIndex").get<int>(), F(call.at("effectYOffset")));
        } else if (name == "Frame") {
            // The pass over the effects runs before the animator is updated, so a stun that ends
            // in this frame is also gone from the stun parameter in this frame.
            u.effects->UpdateEffects(F(call.at("dt")));
            u.effects->UpdateStunAnimation();
        } else if (name == "ClearAllStatusEffects") {
            u.effects->ClearAllStatusEffects();
        } else if (name == "Query") {
            ExpectQuery(u, want);
            // A query changes nothing and has been compared in full by ExpectQuery, so the checks
            // for ticks, visuals and notifications are passed over.
            continue;
        } else {
            FAIL() << "unknown call " << name;
        }

        // Ticks dealt.
        json ticks = json::array();
        // The ticks are rebuilt as JSON so that their number, order and fields compare in one go.
        // A row without ticks stands for an empty array, which makes an unexpected tick fail too.
        for (std::size_t h = hitsBefore; h < u.unit->hits.size(); ++h) {
            const auto& hit = u.unit->hits[h];
            EXPECT_TRUE(hit.isDoT);
            EXPECT_FALSE(hit.isCritical);
            ticks.push_back({{"damage", hit.damage},
                             {"damageType", std::string(ToString(hit.damageType))},
                             {"source", hit.attacker == &u.caster ? "caster" : "none"}});
        }
        EXPECT_EQ(ticks, want.value("ticks", json::array()));
        EXPECT_EQ(json(u.effects->visuals), want.value("visuals", json::array()));

        // Removed at the end of the pass (in any order); a death's clearing removes nothing.
        std::set<std::string> removed;
        const std::vector<StatusEffectType> after = u.effects->ActiveTypes();
        // If a DoT tick kills the unit in a frame, a table of two effects becomes empty, yet
        // nothing counts as removed, because the death cleared it. Calls other than Frame report
        // no removals either, ClearAllStatusEffects included.
        if (!(u.unit->dead && !deadBefore) && name == "Frame") {
            for (StatusEffectType t : before) {
                if (std::find(after.begin(), after.end(), t) == after.end()) removed.insert(std::string(ToString(t)));
            }
        }
        EXPECT_EQ(removed, want.value("removed", json::array()).get<std::set<std::string>>());

        // The stun parameter as written.
        const bool stunAfter = u.StunShown();
        const bool killed = u.unit->dead && !deadBefore;
        if (want.contains("stunParameter")) {
            // A row names the parameter only for a call that changes it. Stunning a unit that is
            // already stunned leaves it true, so such a row must not name it.
            EXPECT_NE(stunAfter, stunBefore) << "written";
            EXPECT_EQ(stunAfter, want["stunParameter"].get<bool>());
        } else if (killed && stunBefore) {
            // The row leaves out what the Part's clearing at death writes: the stun parameter goes
            // false with the table.
            EXPECT_FALSE(stunAfter);
        } else {
            EXPECT_EQ(stunAfter, stunBefore);
        }

        // Notifications: one per entry; each an addition of the applied kind or a removal of a
        // removed kind.
        const json notes = want.value("notifications", json::array());
        // A plain unit has no stats to notify, so its count is 0 and its rows must list no notes.
        const int told = u.stats != nullptr ? u.stats->notifications - notificationsBefore : 0;
        EXPECT_EQ(told, static_cast<int>(notes.size()));
        for (const json& note : notes) {
            const std::string text = note.get<std::string>();
            // Finding the text at position 0 is a prefix test. The kind follows the prefix, which
            // has 6 characters for "added:" and 8 for "removed:", hence the two offsets.
            if (text.rfind("added:", 0) == 0) {
                EXPECT_EQ(text.substr(6), ToString(applied));
            } else {
                EXPECT_EQ(removed.count(text.substr(8)), 1u) << text;
            }
        }
    }
}

// ---- Set effects -------------------------------------------------------------------------------

class RecordingCritAttackSpeed : public CritAttackSpeedSetEffect {
public:
    struct Buff {
        float duration;
        float bonus;
    };
    // Mutable because the overridden hook is const yet has to record into it.
    mutable std::vector<Buff> buffs;

protected:
    // Takes the place of the call that would put the buff on the status controller, so the row
    // sees the exact duration and bonus the stacks produced, before any status effect handles
    // them.
    void ApplyStackBuff(StatusEffectController&, float duration, float bonus, engine::GameObject&) const override {
        buffs.push_back({duration, bonus});
    }
};

void CritAttackSpeedRow(const json& in, const json& out, engine::Random&) {
    engine::World world;
    engine::WorldScope scope(world);
    engine::GameObject& hero = engine::GameObject::Create("Hero");
    auto& status = hero.AddComponent<StatusEffectController>();
    RecordingCritAttackSpeed effect;
    effect.attackSpeedBonus = F(in.at("attackSpeedBonus"));
    effect.duration = F(in.at("duration"));
    effect.maxStacks = in.at("maxStacks").get<int>();
    // The state carries the stacks and their timers from call to call, while the effect object
    // holds the settings. It is made after the settings are filled in.
    CritAttackSpeedState state = effect.MakeState();
    state.statusController = &status;
    const json& calls = in.at("calls");
    ASSERT_EQ(calls.size(), out.at("calls").size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        const json& want = out.at("calls")[i];
        // Cleared for every call, because a row describes at most one buff per call: either the
        // buffs hold exactly one entry afterwards or none.
        effect.buffs.clear();
        bool fed = false;
        // Only AddStack reports feedback. A time update returns nothing, so the row must not
        // expect any for it.
        if (calls[i].at("call") == "Crit") fed = effect.AddStack(hero, state);
        else effect.UpdateEffect(F(calls[i].at("dt")), &state);
        EXPECT_EQ(fed, want.value("feedback", false));
        if (want.contains("ApplyBuffEffect")) {
            ASSERT_EQ(effect.buffs.size(), 1u);
            EXPECT_EQ(effect.buffs[0].duration, F(want["ApplyBuffEffect"].at("duration")));
            EXPECT_EQ(effect.buffs[0].bonus, F(want["ApplyBuffEffect"].at("buffValue")));
        } else {
            EXPECT_TRUE(effect.buffs.empty());
        }
        EXPECT_EQ(state.currentStacks, want.at("currentStacks").get<int>());
        // Only the first currentStacks timers are in use. With 2 stacks, entries 0 and 1 are
        // compared and whatever the later slots hold is ignored.
        const std::vector<float> used(state.stackTimers.begin(), state.stackTimers.begin() + state.currentStacks);
        std::vector<float> timers;
        for (const json& t : want.at("stackTimers")) timers.push_back(F(t));
        EXPECT_EQ(used, timers);
    }
}

void CriticalProcRow(const json& in, const json& out, engine::Random&) {
    CriticalProcSetEffect effect;
    effect.procChance = F(in.at("procChance"));
    effect.procCooldown = F(in.at("procCooldown"));
    const bool hasSkill = in.at("hasSkill").get<bool>();
    CriticalProcState state;
    using Outcome = CriticalProcSetEffect::ProcOutcome;
    // Ties each outcome to its word in the rows. The lookup uses at(), so an outcome missing from
    // this table throws instead of comparing against an empty string.
    const std::map<Outcome, std::string> names{{Outcome::Proc, "proc"},         {Outcome::NoTarget, "noTarget"},
                                               {Outcome::Chance, "chance"},     {Outcome::Cooldown, "cooldown"},
                                               {Outcome::Warning, "warning"}};
    const json& crits = in.at("crits");
    ASSERT_EQ(crits.size(), out.at("crits").size());
    for (std::size_t i = 0; i < crits.size(); ++i) {
        SCOPED_TRACE("critical " + std::to_string(i));
        // Each critical gets a fresh generator with its own scripted draws, so a wrong number of
        // draws in one cannot shift the values of the next.
        engine::Random random;
        random.Script(crits[i].at("draws").get<std::vector<double>>());
        const float now = F(crits[i].at("now"));
        const Outcome outcome = effect.Check(state, crits[i].at("hasTarget").get<bool>(), now, hasSkill, random);
        // A draw left over means the check turned the critical down before rolling. The rows thus
        // fix not only the outcome but also how much randomness it uses.
        EXPECT_EQ(random.ScriptRemaining(), 0u);
        EXPECT_EQ(names.at(outcome), out.at("crits")[i].at("result").get<std::string>());
        // TryProc marks the time of a cast.
        if (outcome == Outcome::Proc) state.lastProcTime = now;
    }
}

TEST(ReferenceVectors, EveryRowOfTheHeroStatsSetEffectAndStatusEffectOperationsMatches) {
    // The keys are the operation names under which the rows find their handler. The handlers share
    // one signature, so each accepts the runner's generator, though none of these uses it; the
    // critical proc rows script their own.
    std::map<std::string, testing_support::RowHandler> h;
    h["HeroStatsController.RecalculateStats.CurrentHPMP"] = CurrentHPMPRow;
    h["HeroStatsController.RecalculateStats.Equipment"] = EquipmentRow;
    h["HeroStatsController.ClampStats"] = ClampRow;
    h["HeroStatsController.RebuildBuffedStats"] = BuffedRow;
    h["HeroStatsController.UpdateRegeneration"] = RegenerationRow;
    h["StatusEffectController"] = StatusEffectRow;
    h["SetEffectCritAttackSpeed"] = CritAttackSpeedRow;
    h["SetEffectCriticalProc.TryProc"] = CriticalProcRow;
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/combat_field",
                                      {"hero_stats_and_set_effects.jsonl", "status_effects.jsonl"},
                                      h);
}

}  // namespace
}  // namespace game
