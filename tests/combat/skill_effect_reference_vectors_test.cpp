// Runs the independently computed reference vectors of the two damage skill effects: one area
// hit with its extras, the first wave's choice of targets, the effect timers and the whole
// single-target hit sequence. The strikes' results come from the rows. Floats compare exactly.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "combat/area_buff_skill_effect.h"
#include "combat/area_heal_skill_effect.h"
#include "combat/auto_object_pool_manager.h"
#include "combat/damageable.h"
#include "combat/status_effect_controller.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "platform/floating_numbers.h"
#include "rules/skill_level_effect.h"
#include "support/log_capture.h"
#include "support/reference_rows.h"
#include "support/skill_field.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::EnumOf;
using testing_support::F;
using testing_support::LogCapture;
using testing_support::SkillField;
using testing_support::StrikeScript;

// A unit whose HP may go below 0; dead at 0 or less, or at its first hit when told so.
class RowTarget : public engine::Component, public IDamageable {
public:
    int hp = 1000;
    bool dieAtFirstHit = false;
    bool dead = false;
    std::vector<int> damages;

    // A hit on a target that is already dead leaves no trace, so damages holds only the hits that
    // landed. The killing hit is recorded before the death is set, and HP is not held at 0: with
    // 50 HP, a hit of 80 leaves -30 and a dead target.
    void TakeDamage(int damage, engine::GameObject*, game::DamageType, bool, bool) override {
        if (dead) return;
        damages.push_back(damage);
        hp -= damage;
        if (hp <= 0 || dieAtFirstHit) dead = true;
    }
    [[nodiscard]] bool IsDead() const override { return dead; }
    [[nodiscard]] engine::Transform& Placement() const override { return transform(); }
    [[nodiscard]] engine::GameObject& SceneObject() const override { return gameObject(); }
    // The ratio only tells dead from alive and does not follow hp, so a target at 1 of 1000 HP
    // still reports 1.
    [[nodiscard]] float CurrentHPRatio() const override { return dead ? 0.0f : 1.0f; }
};

// The status effect controller has to be on the object, because the handlers read stuns, ticks and
// debuffs back from it after the hits.
RowTarget& MakeTarget(engine::Vector3 at = {2.0f, 0.0f, 0.0f}) {
    engine::GameObject& object = engine::GameObject::Create("Target");
    object.transform().SetPosition(at);
    auto& target = object.AddComponent<RowTarget>();
    object.AddComponent<StatusEffectController>();
    return target;
}

// Only the hit flag, the critical flag and the damage vary by row. A row that lacks one of them
// throws in at() instead of running with a default.
CombatResult ResultOf(const json& j) {
    return CombatResult(j.at("isHit").get<bool>(), j.at("isCritical").get<bool>(), j.at("damage").get<int>(),
                        game::DamageType::Normal, true);
}

// A skill whose CalculateValue is `value` and whose level values are the row's (null: none).
std::shared_ptr<SkillData> RowSkill(const json& in) {
    // Keys the row leaves out keep what SkillField::Skill set, so a row needs to name only the
    // values its case depends on. The level effects get a base value and no growth per level; the
    // handlers that use this skill cast it at level 1.
    auto skill = SkillField::Skill(SkillId::MeteorFall, "");
    if (in.contains("valueType")) skill->valueType = EnumOf<SkillValueType>(in["valueType"]);
    if (in.contains("value")) skill->baseValue = F(in["value"]);
    if (in.contains("skillHitEffectIndex")) skill->skillHitEffectIndex = in["skillHitEffectIndex"].get<int>();
    auto addLevel = [&](SkillLevelEffectType type, const json& v) {
        // A null leaves the skill without that level effect at all, which is a different case from
        // an entry whose value is 0.
        if (v.is_null()) return;
        SkillLevelEffect effect;
        effect.effectType = type;
        effect.baseValue = F(v);
        skill->levelEffects.push_back(effect);
    };
    if (in.contains("levelValues")) {
        // The key is wrapped in json again because EnumOf reads an enum name from a json value,
        // not from a plain string.
        for (const auto& [name, v] : in["levelValues"].items()) addLevel(EnumOf<SkillLevelEffectType>(json(name)), v);
    }
    // These two may also stand at the top level of a row, outside levelValues. The contains test
    // is needed because operator[] on a const json object is undefined for a missing key.
    for (const char* name : {"MultiHitCount", "StunDuration"}) {
        if (in.contains(name)) addLevel(EnumOf<SkillLevelEffectType>(json(name)), in[name]);
    }
    return skill;
}

// The error texts by the extra they belong to.
const std::map<std::string, std::string> kErrorTexts{{"StunDuration", "stun duration"},
                                                     {"DoT", "damage over time"},
                                                     {"DefenseReduction", "defence reduction"},
                                                     {"DebuffDuration", "debuff duration"}};

// Calls AreaHit once by hand after Initialize has given the effect its caster and skill. No frame
// is stepped after that, and the resolve count of 1 proves that the direct call made the only
// strike.
void AreaHitRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    RowTarget& target = MakeTarget();
    // The HP is far too high for ordinary damage to use up, so dieAtFirstHit alone decides whether
    // the target is dead when the extras are considered.
    target.hp = 1 << 30;
    target.dieAtFirstHit = in.at("targetDeadAfterHit").get<bool>();
    arena.Frames(1);
    // The result must be queued before AreaHit runs, since the strike takes its outcome from the
    // script.
    arena.script.results.push_back(ResultOf(in.at("result")));
    auto& effect = engine::GameObject::Create("Effect").AddComponent<testing_support::ScriptedAreaDamage>();
    effect.applyStun = in.at("applyStun").get<bool>();
    effect.applyDoT = in.at("applyDoT").get<bool>();
    effect.applyDefenseReduction = in.at("applyDefenseReduction").get<bool>();
    effect.dotEffectIndex = in.at("dotEffectIndex").get<int>();
    effect.debuffEffectIndex = in.at("debuffEffectIndex").get<int>();
    effect.damageType = EnumOf<game::DamageType>(in.at("damageType"));
    effect.effectInterval = F(in.at("effectInterval"));
    const SkillInstance skill(RowSkill(in), 1);
    effect.Initialize(caster, target.transform().position(), skill);
    // Capturing starts after Initialize, so messages from the set-up cannot be mistaken for
    // messages of the hit.
    LogCapture log(arena.world);
    // The check for a miss compares against this count, so numbers already on the display do not
    // matter. A miss must add exactly one.
    const std::size_t numbersBefore = platform::FloatingNumberDisplay::Current().shown().size();
    effect.AreaHit(target);

    EXPECT_EQ(arena.script.resolves, 1);
    if (!out.at("hit").get<bool>()) {
        EXPECT_TRUE(target.damages.empty());
        const auto& shown = platform::FloatingNumberDisplay::Current().shown();
        // This has to be fatal: back() on an empty list in the next check would be undefined.
        ASSERT_EQ(shown.size(), numbersBefore + 1);
        EXPECT_EQ(shown.back()->text(), HeroProcessor::kMissText);
    } else {
        ASSERT_EQ(target.damages.size(), 1u);
        EXPECT_EQ(target.damages[0], out.at("damage").get<int>());
        // Exactly one message counts as the warning. A row that expects it fails when it is
        // missing and also when it is logged twice.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PercentageMax") == 1, out.at("warning").get<bool>());
    }
    const auto* effects = target.GetComponent<StatusEffectController>();
    // The status effects are checked after a miss as well as after a hit. The row's calls are
    // matched by index with ActiveTypes, so they must be listed in the order in which the
    // controller reports its kinds.
    const json& calls = out.at("calls");
    const std::vector<StatusEffectType> kinds = effects->ActiveTypes();
    ASSERT_EQ(kinds.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const json& call = calls[i];
        const std::string name = call.at("call").get<std::string>();
        const StatusEffect* e = effects->FindEffect(kinds[i]);
        // Fatal because the checks below read through the pointer. It ends only this row's
        // handler.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->source.Get(), &caster.gameObject());
        EXPECT_EQ(e->duration, F(call.at("duration")));
        if (name == "ApplyStatusEffect") {
            EXPECT_EQ(kinds[i], EnumOf<StatusEffectType>(call.at("effectType")));
        } else if (name == "ApplyDoTEffect") {
            EXPECT_EQ(kinds[i], StatusEffectType::DoT);
            EXPECT_EQ(e->damagePerTick, F(call.at("damagePerTick")));
            EXPECT_EQ(e->tickInterval, F(call.at("tickInterval")));
            EXPECT_EQ(e->damageType, EnumOf<game::DamageType>(call.at("damageType")));
            EXPECT_EQ(e->effectIndex, call.at("effectIndex").get<int>());
        } else {
            // An unknown call name ends up in this branch and fails here, so a misspelt row is not
            // passed over.
            EXPECT_EQ(name, "ApplyDebuffEffect");
            EXPECT_EQ(kinds[i], EnumOf<StatusEffectType>(call.at("effectType")));
            EXPECT_EQ(e->debuffValue, F(call.at("debuffValue")));
            EXPECT_EQ(e->effectIndex, call.at("effectIndex").get<int>());
            EXPECT_EQ(e->effectInterval, F(call.at("effectInterval")));
        }
    }
    std::vector<std::string> errors;
    // The map is walked in key order, so the labels come out sorted: DebuffDuration,
    // DefenseReduction, DoT, StunDuration. Each label is added once however often its text was
    // logged.
    for (const auto& [label, text] : kErrorTexts) {
        if (log.Count(engine::LogLevel::Error, text) > 0) errors.push_back(label);
    }
    // A row without an errors key expects none. The sort brings the row's list into the order of
    // the labels collected above, as the comparison is by position.
    std::vector<std::string> expected = out.value("errors", std::vector<std::string>{});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(errors, expected);
}

// Steps small frames until the effect object is back in the pool; the time that took.
template <typename Effect>
float ReturnTime(SkillField& arena, Effect& effect, float from, float limit) {
    while (effect.gameObject().activeSelf() && engine::Time::time() - from < limit) arena.world.Step(0.01f);
    // An effect that never goes back ends the loop at the limit instead of hanging. The callers
    // set the limit one second past the expected time, so the value returned then is too large and
    // fails their comparison.
    return engine::Time::time() - from;
}

// The effect goes through the template and the pool, unlike the effects that other handlers build
// by hand, because its return to the pool is what gets timed.
void AreaInitializeRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    arena.Frames(1);
    arena.EffectTemplate("row_area", "AreaDamageEffect",
                         json{{"initialDelay", in.at("initialDelay")},
                              {"hitInterval", in.at("hitInterval")},
                              {"totalHits", in.at("totalHits")},
                              {"additionalDuration", in.at("additionalDuration")}});
    const float despawnAfter = F(out.at("despawnAfter"));
    auto& effect = *AutoObjectPoolManager::Instance()
                        .Spawn(engine::TemplateLibrary::Of(arena.world).Find("row_area"), {}, engine::Quaternion::identity())
                        ->GetComponent<AreaDamageEffect>();
    // Read before Initialize, so the time must already follow from the template's fields and not
    // from the caster or the skill.
    EXPECT_EQ(effect.DespawnAfter(), despawnAfter);
    // The clock is read before Initialize, so the whole life of the effect is measured.
    const float from = engine::Time::time();
    effect.Initialize(caster, {}, SkillInstance(SkillField::Skill(SkillId::MeteorFall, "row_area"), 1));
    // The return is noticed only at the end of a 0.01 s step, so an effect due at 2.5 s may be
    // seen at 2.51 s. The tolerance covers one such step and a little float rounding.
    EXPECT_NEAR(ReturnTime(arena, effect, from, despawnAfter + 1.0f), despawnAfter, 0.0105f);
}

// Builds the row's field, then calls SelectTargets directly without stepping a frame after
// Initialize, so the choice is made on exactly the positions and memberships set here.
void SelectTargetsRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    arena.field->pvpMode = in.at("fieldPvP").get<bool>();
    arena.field->SetPartyGroupsKnown(true);
    auto at = [](const json& p) { return engine::Vector3(F(p[0]), F(p[1]), F(p[2])); };
    HeroProcessor* caster = nullptr;
    std::map<const engine::GameObject*, std::string> ids;
    // The pointers lead into the row itself. They stay valid because the row is const and outlives
    // this function's work.
    std::vector<std::pair<HeroProcessor*, const json*>> heroes;
    for (const json& h : in.at("heroes")) {
        // The caster stands among the heroes for its position, while its type and PvP mode come
        // from the row's caster object. It is left out of the heroes list, so the party, death and
        // attacker flags below are not applied to it.
        if (h.at("isCaster").get<bool>()) {
            caster = &arena.Hero("caster", EnumOf<HeroType>(in.at("caster").at("heroType")), at(h.at("position")));
            caster->SetPvPMode(in.at("caster").at("isPvPModeActive").get<bool>());
            ids[&caster->gameObject()] = "caster";
            continue;
        }
        HeroProcessor& hero = arena.Hero(h.at("id").get<std::string>(), HeroType::OtherPlayer, at(h.at("position")));
        ids[&hero.gameObject()] = h.at("id").get<std::string>();
        heroes.emplace_back(&hero, &h);
    }
    // A row that marks no hero as caster stops here, before the pointer is used.
    ASSERT_NE(caster, nullptr);
    for (const json& m : in.at("monsters")) {
        testing_support::FakeDamageable& monster = arena.Monster(at(m.at("position")));
        monster.dead = m.at("dead").get<bool>();
        ids[&monster.gameObject()] = m.at("id").get<std::string>();
    }
    arena.Frames(1);
    // The group is named after the caster. Heroes with sameParty join the same name below; the
    // others join no group here.
    arena.field->JoinPartyGroup(*caster, "caster");
    auto& effect = engine::GameObject::Create("Effect").AddComponent<testing_support::ScriptedAreaDamage>();
    // The rows mark several heroes as the caster's recent attacker; a hero remembers only one.
    effect.recentAttackers.emplace();
    for (auto& [hero, h] : heroes) {
        if (h->at("sameParty").get<bool>()) arena.field->JoinPartyGroup(*hero, "caster");
        // A dead hero is off the field's list, as its death takes it off.
        if (h->at("dead").get<bool>()) arena.field->Units().UnregisterHero(*hero);
        // This relies on the emplace above, which creates the set even when no hero is marked.
        // Without it the insert would go through an empty optional.
        if (h->at("isRecentAttacker").get<bool>()) effect.recentAttackers->insert(hero);
    }
    effect.damageRadius = F(in.at("damageRadius"));
    effect.affectMultipleTargets = in.at("affectMultipleTargets").get<bool>();
    effect.maxTargets = in.at("maxTargets").get<int>();
    effect.Initialize(*caster, at(in.at("position")), SkillInstance(SkillField::Skill(SkillId::MeteorFall, ""), 1));
    effect.SelectTargets();
    std::vector<std::string> chosen;
    // The lookup throws for an object the row did not place, so a stray target cannot slip
    // through. The lists are then compared in order: the same targets chosen in another order
    // fail.
    for (const auto& target : effect.SelectedTargets()) chosen.push_back(ids.at(&target->SceneObject()));
    EXPECT_EQ(chosen, out.at("targets").get<std::vector<std::string>>());
}

// The effect as the pool hands it out, with the row's timings.
SingleTargetDamageEffect& SpawnSingle(SkillField& arena, const json& in) {
    // Only keys present in the row are written, so the others keep the component's own defaults.
    json fields = json::object();
    for (const char* key : {"hitDelay", "multiHitDelay", "despawnDelay", "applyStun"}) {
        if (in.contains(key)) fields[key] = in[key];
    }
    // The template must be registered before Find looks it up, and the spawned component must be
    // in place before the caller runs Initialize.
    arena.EffectTemplate("row_single", "SingleTargetDamageEffect", fields);
    return *AutoObjectPoolManager::Instance()
                .Spawn(engine::TemplateLibrary::Of(arena.world).Find("row_single"), {}, engine::Quaternion::identity())
                ->GetComponent<SingleTargetDamageEffect>();
}

// No results are queued, since the row is about how many hits there are and when the effect ends,
// not about amounts.
void SingleInitializeRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    RowTarget& target = MakeTarget();
    arena.Frames(1);
    SingleTargetDamageEffect& effect = SpawnSingle(arena, in);
    const float from = engine::Time::time();
    effect.Initialize(caster, target, SkillInstance(RowSkill(in), 1));
    EXPECT_EQ(effect.HitCount(), out.at("hitCount").get<int>());
    const float despawnAfter = F(out.at("despawnAfter"));
    EXPECT_EQ(effect.DespawnAfter(), despawnAfter);
    EXPECT_NEAR(ReturnTime(arena, effect, from, despawnAfter + 1.0f), despawnAfter, 0.0105f);
    // Counted after the effect has gone back to the pool, so every planned hit must have landed
    // within the effect's life.
    EXPECT_EQ(static_cast<int>(target.damages.size()), out.at("hitCount").get<int>());
}

// Plays the whole sequence in frames against the queued results, then works out from the target,
// the log and the results why it stopped, and compares that reason with the row.
void SingleApplyDamageRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    RowTarget& target = MakeTarget();
    target.hp = in.at("targetHP").get<int>();
    arena.Frames(1);
    for (const json& r : in.at("results")) arena.script.results.push_back(ResultOf(r));
    SingleTargetDamageEffect& effect = SpawnSingle(arena, in);
    // Capturing starts before Initialize here, so an error logged as early as that is counted too.
    LogCapture log(arena.world);
    effect.Initialize(caster, target, SkillInstance(RowSkill(in), 1));
    // This is the planned number of hits. The number really made is read later from HitsDone and
    // may be smaller when the sequence stops early.
    EXPECT_EQ(effect.HitCount(), out.at("hitCount").get<int>());
    // Every row's hits are done by 0.7 s, before any of its stuns runs out.
    arena.For(0.7f, 0.01f);
    const StatusEffect* stun = target.GetComponent<StatusEffectController>()->FindEffect(StatusEffectType::Stun);
    // The duration is copied out now because the stun may run out during the wait below. After
    // that wait the pointer is only compared with null and must not be read through.
    const float stunDuration = stun != nullptr ? stun->duration : 0.0f;
    // Read before the long wait, during which the effect may return to the pool.
    const int hitsDone = effect.HitsDone();
    // The extra time gives a wrongly continued sequence the chance to strike again. The counts
    // below are checked only after it.
    arena.For(2.5f, 0.01f);

    // One strike for each queued result: fewer means the sequence stopped too soon, more means it
    // went on past its end.
    EXPECT_EQ(arena.script.resolves, static_cast<int>(in.at("results").size()));
    std::vector<int> dealt;
    bool stunError = false;
    // Misses deal nothing and are left out of the dealt list, so two hits with a miss between them
    // give two entries.
    for (const json& hit : out.at("hits")) {
        if (hit.at("hit").get<bool>()) dealt.push_back(hit.at("damage").get<int>());
        if (hit.contains("error")) stunError = true;
    }
    EXPECT_EQ(target.damages, dealt);
    EXPECT_EQ(target.hp, out.at("targetHP").get<int>());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "stun duration") > 0, stunError);
    // Later hits overwrite earlier ones, so the stun of the last stunning hit is the one expected.
    const json* lastStun = nullptr;
    for (const json& hit : out.at("hits")) {
        if (hit.contains("stun")) lastStun = &hit;
    }
    // A refreshed stun keeps the longest duration; the rows' stuns do not shrink.
    if (lastStun != nullptr) {
        ASSERT_NE(stun, nullptr);
        EXPECT_EQ(stunDuration, F(lastStun->at("stun")));
    } else {
        EXPECT_EQ(stun, nullptr);
    }
    const json& results = in.at("results");
    std::string end = "allHits";
    // The order of the cases matters, because a killing hit may be the last result and is then the
    // reason whatever else holds. With a planned count of 5 and three results of which the last is
    // a miss, the end is "miss" and three hits are done. Only a full sequence must reach the
    // planned count.
    if (target.dead) {
        end = "targetDead";
    } else if (stunError) {
        end = "stunError";
    } else if (!results.empty() && !results.back().at("isHit").get<bool>()) {
        end = "miss";
    } else {
        EXPECT_EQ(hitsDone, out.at("hitCount").get<int>());
    }
    EXPECT_EQ(end, out.at("end").get<std::string>());
    // The strike that ended the sequence counts as done too, even when it was a miss.
    EXPECT_EQ(hitsDone, static_cast<int>(results.size()));
}

// ---- Heal and buff ------------------------------------------------------------------------------

void HealTargetRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    auto& effect = engine::GameObject::Create("Heal").AddComponent<AreaHealSkillEffect>();
    effect.healHP = in.at("healHP").get<bool>();
    effect.healMP = in.at("healMP").get<bool>();
    // The maxima and the magical attack are passed in as plain numbers, so no hero has to be
    // built. The arena only provides the world in which the effect object is created.
    const auto a = effect.AmountsFor(EnumOf<SkillValueType>(in.at("valueType")), F(in.at("value")),
                                     in.at("targetMaxHP").get<int>(), in.at("targetMaxMP").get<int>(),
                                     in.at("casterMagicalAttack").get<int>());
    // A row that omits an amount expects 0 for it, which covers the cases where healHP or healMP
    // is off.
    if (out.contains("hp")) EXPECT_EQ(a.hp, out["hp"].get<int>());
    else EXPECT_EQ(a.hp, 0);
    if (out.contains("mp")) EXPECT_EQ(a.mp, out["mp"].get<int>());
    else EXPECT_EQ(a.mp, 0);
}

// The same timing check as for the area damage: the despawn time must be known from the template
// before Initialize, and the effect must leave within one 0.01 s step of it.
void HealInitializeRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    arena.Frames(1);
    arena.EffectTemplate("row_heal", "AreaHealSkillEffect",
                         json{{"initialDelay", in.at("initialDelay")},
                              {"healInterval", in.at("healInterval")},
                              {"totalHeals", in.at("totalHeals")},
                              {"additionalDuration", in.at("additionalDuration")}});
    const float despawnAfter = F(out.at("despawnAfter"));
    auto& effect = *AutoObjectPoolManager::Instance()
                        .Spawn(engine::TemplateLibrary::Of(arena.world).Find("row_heal"), {}, engine::Quaternion::identity())
                        ->GetComponent<AreaHealSkillEffect>();
    EXPECT_EQ(effect.DespawnAfter(), despawnAfter);
    const float from = engine::Time::time();
    effect.Initialize(caster, {}, SkillInstance(SkillField::Skill(SkillId::BlessingOfLife, "row_heal"), 1));
    EXPECT_NEAR(ReturnTime(arena, effect, from, despawnAfter + 1.0f), despawnAfter, 0.0105f);
}

void ChooseTargetsRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    arena.field->pvpMode = in.at("fieldPvP").get<bool>();
    arena.field->SetPartyGroupsKnown(true);
    auto at = [](const json& p) { return engine::Vector3(F(p[0]), F(p[1]), F(p[2])); };
    const json& c = in.at("caster");
    // The caster stands at the effect's own centre, as its position is taken from the row's effect
    // position.
    HeroProcessor& caster = arena.Hero("caster", EnumOf<HeroType>(c.at("heroType")), at(in.at("position")));
    caster.SetPvPMode(c.at("isPvPModeActive").get<bool>());
    std::map<const engine::GameObject*, std::string> ids{{&caster.gameObject(), "caster"}};
    std::vector<std::pair<HeroProcessor*, const json*>> heroes;
    for (const json& h : in.at("heroes")) {
        HeroProcessor& hero = arena.Hero(h.at("id").get<std::string>(), EnumOf<HeroType>(h.at("heroType")), at(h.at("position")));
        hero.SetPvPMode(h.at("isPvPModeActive").get<bool>());
        ids[&hero.gameObject()] = h.at("id").get<std::string>();
        heroes.emplace_back(&hero, &h);
    }
    arena.Frames(1);
    arena.field->JoinPartyGroup(caster, "caster");
    auto& effect = engine::GameObject::Create("Heal").AddComponent<testing_support::ScriptedAreaHeal>();
    for (auto& [hero, h] : heroes) {
        if (h->at("sameParty").get<bool>()) arena.field->JoinPartyGroup(*hero, "caster");
        // A dead hero is off the field's list, as its death takes it off.
        if (h->at("dead").get<bool>()) arena.field->Units().UnregisterHero(*hero);
        // The two sets hold opposite directions: heroes whose recent attacker is the caster, and
        // the one hero who recently attacked the caster. The row names the latter by id, with null
        // for nobody.
        if (h->at("recentAttackerIsCaster").get<bool>()) effect.attackedByCaster.insert(hero);
        if (!c.at("recentAttacker").is_null() && c.at("recentAttacker") == h->at("id")) effect.castersAttackers.insert(hero);
    }
    // An absent caster is taken off the field's list before the effect starts but destroyed only
    // after Initialize, which still needs a live caster. The choice must then work without it.
    if (!c.at("present").get<bool>()) arena.field->Units().UnregisterHero(caster);
    effect.includePartyOnly = in.at("includePartyOnly").get<bool>();
    effect.healRadius = F(in.at("healRadius"));
    effect.maxTargets = in.at("maxTargets").get<int>();
    effect.Initialize(caster, at(in.at("position")), SkillInstance(SkillField::Skill(SkillId::BlessingOfLife, ""), 1));
    if (!c.at("present").get<bool>()) engine::Destroy(caster.gameObject());
    arena.Frames(1);
    effect.ChooseTargets();
    std::vector<std::string> chosen;
    // The lookup by object throws for an unknown target, and the order of the choice is part of
    // the comparison.
    for (const auto& target : effect.ChosenTargets()) chosen.push_back(ids.at(&target->gameObject()));
    EXPECT_EQ(chosen, out.at("targets").get<std::vector<std::string>>());
}

void BuffRoutineRow(const json& in, const json& out, engine::Random&) {
    SkillField arena;
    HeroProcessor& caster = arena.Hero("caster", HeroType::LocalPlayer);
    // The caster is the only hero here and needs a controller to be able to carry the buff.
    caster.gameObject().AddComponent<StatusEffectController>();
    arena.Frames(1);
    arena.EffectTemplate("row_buff", "AreaBuffSkillEffect",
                         json{{"initialDelay", in.at("initialDelay")}, {"additionalDuration", in.at("additionalDuration")}});
    auto skill = SkillField::Skill(SkillId::SmokeScreen, "row_buff");
    skill->baseValue = F(in.at("baseValue"));
    skill->valuePerLevel = F(in.at("valuePerLevel"));
    // A missing key and a null both leave the skill without a duration entry. The row's
    // buffDuration is then what the lookup must return for an absent entry.
    if (in.contains("BuffDuration") && !in.at("BuffDuration").is_null()) {
        SkillLevelEffect duration;
        duration.effectType = SkillLevelEffectType::BuffDuration;
        duration.baseValue = F(in.at("BuffDuration"));
        skill->levelEffects.push_back(duration);
    }
    const int level = in.at("skillLevel").get<int>();
    // The two derived values are checked on the skill data first, so a failure here points to the
    // arithmetic and not to the routine.
    EXPECT_EQ(AreaBuffSkillEffect::BuffValueOf(*skill, level), F(out.at("buffValue")));
    EXPECT_EQ(skill->GetLevelEffectValue(SkillLevelEffectType::BuffDuration, level), F(out.at("buffDuration")));
    auto& effect = *AutoObjectPoolManager::Instance()
                        .Spawn(engine::TemplateLibrary::Of(arena.world).Find("row_buff"), {}, engine::Quaternion::identity())
                        ->GetComponent<AreaBuffSkillEffect>();
    testing_support::LogCapture logs(arena.world);
    bool applied = false;
    effect.Initialize(caster, {}, SkillInstance(skill, level));
    const float from = engine::Time::time();
    // The buffed list is looked at after every step and the finding is kept, so the result does
    // not depend on what the list holds once the effect has gone back. The 5 s cap ends the loop
    // if it never does.
    while (effect.gameObject().activeSelf() && engine::Time::time() - from < 5.0f) {
        arena.world.Step(0.01f);
        applied = applied || !effect.Buffed().empty();
    }
    EXPECT_EQ(applied, out.at("applied").get<bool>());
    // This checks the row against its own timings, not the effect. The comparison is strict: a
    // delay of 0.5 s with a duration of 0.5 s counts as not landing before the despawn.
    EXPECT_EQ(F(in.at("initialDelay")) < F(in.at("additionalDuration")), out.at("landsBeforeDespawn").get<bool>());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "buff duration") > 0, out.at("error").get<bool>());
}

TEST(SkillEffectReferenceVectors, EveryHealAndBuffRow) {
    const std::map<std::string, testing_support::RowHandler> h{
        {"AreaHealSkillEffect.HealTarget", HealTargetRow},
        {"AreaHealSkillEffect.Initialize", HealInitializeRow},
        {"AreaHealSkillEffect.ChooseTargets", ChooseTargetsRow},
        {"AreaBuffSkillEffect.BuffRoutine", BuffRoutineRow},
    };
    // The heal and buff rows lie in the same file as the damage rows, and the handler names tell
    // them apart. The data directory is a macro that the build has to define.
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/combat_field", {"skill_effects.jsonl"}, h);
}

// A new kind of damage row needs an entry here whose key matches the name used in the data file.
TEST(SkillEffectReferenceVectors, EveryDamageRow) {
    const std::map<std::string, testing_support::RowHandler> h{
        {"AreaDamageEffect.AreaHit", AreaHitRow},
        {"AreaDamageEffect.Initialize", AreaInitializeRow},
        {"AreaDamageEffect.SelectTargets", SelectTargetsRow},
        {"SingleTargetDamageEffect.Initialize", SingleInitializeRow},
        {"SingleTargetDamageEffect.ApplyDamage", SingleApplyDamageRow},
    };
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/combat_field", {"skill_effects.jsonl"}, h);
}

}  // namespace
}  // namespace game
