// Runs every row of the independently computed reference vectors for the stat, combat, hero and
// item rules. Each row names an operation, its inputs and its exact outputs; floats compare as
// floats, and scripted draws must be consumed exactly as listed.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "platform/localization.h"
#include "rules/content_readers.h"
#include "rules/combat_calculator.h"
#include "rules/element_table.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "rules/equipment_special_stats.h"
#include "rules/hero_base_stats.h"
#include "rules/hero_manager.h"
#include "rules/hero_rarity_rules.h"
#include "rules/item_data.h"
#include "rules/item_enhance_rules.h"
#include "rules/passive_skill.h"
#include "rules/skill_data.h"
#include "rules/skill_instance.h"
#include "rules/stats.h"
#include "rules/unit_stats.h"
#include "support/fake_skill_caster.h"
#include "support/reference_rows.h"

namespace game {
namespace {

using nlohmann::json;

using testing_support::EnumOf;
using testing_support::ExpectUnitStats;
using testing_support::F;
using testing_support::IntsOf;
using testing_support::ItemOf;
using testing_support::ReadUnitStats;
using testing_support::SpecialStatsOf;
using testing_support::StatsOf;
using testing_support::UnitStatsOf;

// ---- Reading rows ----------------------------------------------------------------------------

CombatResult CombatResultOf(const json& j) {
    // These reads go through at, which throws when a key is absent, so a row that leaves out a
    // result field raises an error and is never compared against a default value. The record built
    // here is compared as a whole by the handlers that resolve attacks.
    return CombatResult(j.at("IsHit").get<bool>(), j.at("IsCritical").get<bool>(), j.at("Damage").get<int>(),
                        EnumOf<DamageType>(j.at("DamageType")), j.at("IsPhysical").get<bool>(),
                        EnumOf<ElementType>(j.at("ElementType")), j.at("IsPvP").get<bool>());
}

// E is deduced from a std::span, so the argument has to be a span already; a vector would not
// match the parameter. Order and repeats are kept, which makes a comparison with a row's array
// sensitive to both.
template <typename E>
std::vector<std::string> NamesOfAll(std::span<const E> values) {
    std::vector<std::string> names;
    for (E value : values) names.push_back(ToString(value));
    return names;
}

// Two rule classes each nest their own EnhanceFailureType, so Name is overloaded on the parameter
// type and a handler can call it on whichever result it holds. The strings have to match the row
// text letter for letter.
std::string Name(HeroRarityRules::EnhanceFailureType type) {
    switch (type) {
        case HeroRarityRules::EnhanceFailureType::Maintain: return "Maintain";
        case HeroRarityRules::EnhanceFailureType::Decrease: return "Decrease";
        case HeroRarityRules::EnhanceFailureType::Seal: return "Seal";
    }
    // Reached for a value outside the listed enumerators. The number then shows up in the mismatch
    // message and cannot equal one of the names above. Leaving default out of the switch lets a
    // compiler's switch warning point at a newly added enumerator.
    return std::to_string(static_cast<int>(type));
}

// The item counterpart has its own outcomes: it knows Destroy and LevelDown, where the hero
// overload has Seal and Decrease.
std::string Name(ItemEnhanceRules::EnhanceFailureType type) {
    switch (type) {
        case ItemEnhanceRules::EnhanceFailureType::LevelDown: return "LevelDown";
        case ItemEnhanceRules::EnhanceFailureType::Destroy: return "Destroy";
        case ItemEnhanceRules::EnhanceFailureType::NoChange: return "NoChange";
    }
    return std::to_string(static_cast<int>(type));
}

// The order is r, g, b, a. Both colour handlers rely on it: the rarity rows list the four numbers
// as an array in this order, and the element rows name them by key and are arranged the same way
// before comparing.
std::vector<float> ColorOf(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
// Elements pass through F just as single numbers do, so an array and a scalar holding the same
// value are read alike.
std::vector<float> FloatsOf(const json& j) {
    std::vector<float> values;
    for (const json& v : j) values.push_back(F(v));
    return values;
}

// The fields a skill row gives; the others keep a new skill's values.
SkillLevelEffect LevelEffectOf(const json& j) {
    // The six keys are required here: a row that gives a level effect has to give it in full, or
    // at throws. This differs from SkillOf, where a missing key leaves the field alone.
    SkillLevelEffect effect;
    effect.effectType = EnumOf<SkillLevelEffectType>(j.at("effectType"));
    effect.baseValue = F(j.at("baseValue"));
    effect.valuePerLevel = F(j.at("valuePerLevel"));
    effect.scalingType = EnumOf<ReductionType>(j.at("scalingType"));
    effect.useMaxValue = j.at("useMaxValue").get<bool>();
    effect.maxValue = F(j.at("maxValue"));
    return effect;
}

// Builds a skill from whatever subset of fields the row carries. A row with just baseValue and
// valuePerLevel leaves the cooldown, the costs and the lists as a default-constructed SkillData
// has them, so changing a default in SkillData can change the outcome of rows that never mention
// that field.
SkillData SkillOf(const json& j) {
    SkillData skill;
    // The four small helpers differ in the type they read, and leave the field untouched when the
    // key is absent. The contains test has to come first: on a const json, operator[] with a
    // missing key neither inserts nor throws, it is undefined behaviour.
    auto i = [&](const char* key, int& field) {
        if (j.contains(key)) field = j[key].get<int>();
    };
    auto f = [&](const char* key, float& field) {
        if (j.contains(key)) field = F(j[key]);
    };
    auto b = [&](const char* key, bool& field) {
        if (j.contains(key)) field = j[key].get<bool>();
    };
    auto s = [&](const char* key, std::string& field) {
        if (j.contains(key)) field = j[key].get<std::string>();
    };
    // The enum fields cannot share one of the helpers above because each needs its own EnumOf
    // instantiation, so the same presence test is written out for them.
    if (j.contains("skillId")) skill.skillId = EnumOf<SkillId>(j["skillId"]);
    s("skillName", skill.skillName);
    s("skillNameEn", skill.skillNameEn);
    s("skillNameJp", skill.skillNameJp);
    f("baseValue", skill.baseValue);
    f("valuePerLevel", skill.valuePerLevel);
    f("statScaling", skill.statScaling);
    if (j.contains("scalingStat")) skill.scalingStat = EnumOf<StatType>(j["scalingStat"]);
    if (j.contains("mpCostType")) skill.mpCostType = EnumOf<MPCostType>(j["mpCostType"]);
    i("mpCost", skill.mpCost);
    b("useMPCostReduction", skill.useMPCostReduction);
    if (j.contains("mpCostReductionType")) skill.mpCostReductionType = EnumOf<ReductionType>(j["mpCostReductionType"]);
    f("mpCostReductionPerLevel", skill.mpCostReductionPerLevel);
    f("cooldown", skill.cooldown);
    b("useCooldownReduction", skill.useCooldownReduction);
    if (j.contains("cooldownReductionType")) {
        skill.cooldownReductionType = EnumOf<ReductionType>(j["cooldownReductionType"]);
    }
    f("cooldownReductionPerLevel", skill.cooldownReductionPerLevel);
    if (j.contains("activationConditions")) {
        for (const json& c : j["activationConditions"]) {
            // emplace_back returns a reference into the vector that is good until the vector grows
            // again. Both fields are filled before the next iteration adds another element.
            SkillActivationCondition& condition = skill.activationConditions.emplace_back();
            condition.type = EnumOf<ConditionType>(c.at("type"));
            condition.threshold = F(c.at("threshold"));
        }
    }
    // levelEffects may be absent or explicitly null, and both leave the list empty. The order of
    // the array is kept because the level effect lookup handler checks which position was found.
    if (j.contains("levelEffects") && !j["levelEffects"].is_null()) {
        for (const json& e : j["levelEffects"]) skill.levelEffects.push_back(LevelEffectOf(e));
    }
    return skill;
}

// A hero as the row gives it.
testing_support::FakeSkillCaster CasterOf(const json& j) {
    // The ratios are separate inputs and are not worked out here from the points. A row with
    // currentMP 30 and maxMP 100 does not set mpRatio to 0.3; it has to give currentMPRatio if the
    // case depends on it.
    testing_support::FakeSkillCaster caster;
    if (j.contains("currentMP")) caster.currentMP = j["currentMP"].get<int>();
    if (j.contains("maxMP")) caster.maxMP = j["maxMP"].get<int>();
    if (j.contains("currentHPRatio")) caster.hpRatio = F(j["currentHPRatio"]);
    if (j.contains("currentMPRatio")) caster.mpRatio = F(j["currentMPRatio"]);
    // The caster's stats are created here on demand, so a row without CooldownReduction leaves
    // them as a new fake caster has them. When they are created, the other stats keep their
    // initial values.
    if (j.contains("CooldownReduction")) {
        caster.stats.emplace();
        caster.stats->CooldownReduction = F(j["CooldownReduction"]);
    }
    return caster;
}

// A passive of the row's class with the row's fields, made as content makes it.
std::shared_ptr<PassiveSkill> PassiveOf(const json& in) {
    // The readers are built on the first call and reused for later rows, since the static is
    // initialised once and is const afterwards.
    static const ContentReaders readers = ContentReaders::Default();
    const auto reader = readers.passiveSkills.find(in.at("passive").get<std::string>());
    // An unknown class name throws, because GoogleTest's fatal assertions can be used only in
    // functions returning void and this one has a value to return. The message quotes the name as
    // it stands in the row.
    if (reader == readers.passiveSkills.end()) throw std::runtime_error("unknown passive " + in.at("passive").dump());
    EntryReader entry(in.at("fields"), "row");
    auto passive = reader->second(entry);
    entry.Finish();
    return passive;
}

void ExpectArguments(const json& expected, const std::vector<PassiveSkill::DescriptionArgument>& actual) {
    // The sizes must agree before the loop indexes both lists. A fatal assertion leaves just this
    // helper, so the calling handler carries on after it; the helper is therefore called last in
    // the handlers that use it.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("argument " + std::to_string(i));
        // The way the number is written in the row decides the type that is demanded: 5 requires
        // an int argument and 5.0 a float, since the parser keeps integers and fractions apart. A
        // passive that returns the right value in the wrong alternative fails.
        if (expected[i].is_number_integer()) {
            // The alternative is checked fatally before std::get, which would otherwise throw
            // std::bad_variant_access and hide the clearer message.
            ASSERT_TRUE(std::holds_alternative<int>(actual[i])) << "expected a whole number";
            EXPECT_EQ(expected[i].get<int>(), std::get<int>(actual[i]));
        } else {
            ASSERT_TRUE(std::holds_alternative<float>(actual[i])) << "expected a fractional number";
            EXPECT_EQ(F(expected[i]), std::get<float>(actual[i]));
        }
    }
}

// The language codes the rows name by their role.
std::string CodeOf(const std::string& role) {
    // Rows carry a role and not a code, so they stay valid if the value of one of the LocaleCodes
    // constants changes.
    if (role == "English") return std::string(platform::LocaleCodes::English);
    if (role == "Japanese") return std::string(platform::LocaleCodes::Japanese);
    if (role == "Default") return std::string(platform::LocaleCodes::Default);
    // Any role not listed above ends up here, so a row that wants a further real language needs
    // its own branch first; otherwise it is looked up under "xx".
    return "xx";
}

// ---- The operations --------------------------------------------------------------------------

// Every operation reads its inputs, draws only from `random`, and checks `out`.
using Handler = testing_support::RowHandler;

// The id and name are fixed fillers: the handlers using this helper do not compare them. Class,
// rarity and element come from the row and are required.
HeroBaseStats HeroOf(const json& in) {
    return HeroBaseStats(1, "hero", EnumOf<HeroClass>(in.at("heroClass")), EnumOf<HeroRarity>(in.at("heroRarity")),
                         EnumOf<ElementType>(in.at("element")));
}

// Maps an operation name, exactly as rows spell it in their "op" field, to the code that runs it.
// Inputs are read from the first argument and expectations from the second. A handler that leaves
// its Random parameter unnamed takes no draws, so a rule that begins to need one must have the
// parameter named and passed on. The map is built afresh on each call, and both tests below call
// it.
std::map<std::string, Handler> Handlers() {
    std::map<std::string, Handler> h;

    // Unit stat model.
    h["UnitStats.ApplyHeroStats"] = [](const json& in, const json& out, engine::Random&) {
        // A row may start from stats that are already filled, which shows what applying a hero on
        // top of earlier values does. Without "before" the start is a new UnitStats.
        UnitStats stats = in.contains("before") ? UnitStatsOf(in["before"]) : UnitStats{};
        const Stats base = StatsOf(in.at("baseStats"));
        const auto heroClass = EnumOf<HeroClass>(in.at("heroClass"));
        const auto rarity = EnumOf<HeroRarity>(in.at("rarity"));
        const int level = in.at("enhanceLevel").get<int>();
        // ApplyHeroStats has an overload with an element and one without. The presence of the key
        // picks the overload, so a row without an element tests the shorter call itself and not a
        // call with a None element.
        if (in.contains("element")) {
            stats.ApplyHeroStats(base, heroClass, rarity, EnumOf<ElementType>(in["element"]), level);
        } else {
            stats.ApplyHeroStats(base, heroClass, rarity, level);
        }
        ExpectUnitStats(out, stats);
    };
    h["UnitStats.ApplyMonsterStats"] = [](const json& in, const json& out, engine::Random&) {
        UnitStats stats = in.contains("before") ? UnitStatsOf(in["before"]) : UnitStats{};
        stats.ApplyMonsterStats(in.at("level").get<int>(), EnumOf<ElementType>(in.at("element")),
                                F(in.at("moveSpeed")));
        ExpectUnitStats(out, stats);
    };
    h["UnitStats.ApplySpecialStats"] = [](const json& in, const json& out, engine::Random&) {
        UnitStats stats = UnitStatsOf(in.at("before"));
        const json& hero = in.at("hero");
        // The row gives both the starting stats and the hero they came from. The hero is computed
        // again from a new UnitStats and must equal the start, so a mismatch in the base
        // calculation is reported apart from a mismatch in the special stats.
        UnitStats fromHero;
        // A hero with no "element" key is computed as "None" through the overload that takes an
        // element.
        fromHero.ApplyHeroStats(StatsOf(hero.at("baseStats")), EnumOf<HeroClass>(hero.at("heroClass")),
                                EnumOf<HeroRarity>(hero.at("rarity")),
                                EnumOf<ElementType>(hero.value("element", json("None"))),
                                hero.at("enhanceLevel").get<int>());
        EXPECT_EQ(fromHero, stats) << "the row's starting stats are the hero's";
        // Null is a case of its own: the rule is called with nullptr, and the row's output says
        // what the stats must be afterwards.
        if (in.at("specialStats").is_null()) {
            stats.ApplySpecialStats(nullptr);
        } else {
            stats.ApplySpecialStats(SpecialStatsOf(in["specialStats"]));
        }
        // The comparison uses the stats that began as the row's "before", not the recomputed hero,
        // so it still tells something about the special stats when the check above has failed.
        ExpectUnitStats(out, stats);
    };
    h["UnitStats"] = [](const json& in, const json& out, engine::Random&) {
        const auto heroClass = EnumOf<HeroClass>(in.at("heroClass"));
        EXPECT_EQ(out.at("GetBaseHP").get<int>(), UnitStats::GetBaseHP(heroClass));
        EXPECT_EQ(F(out.at("GetBaseMoveSpeed")), UnitStats::GetBaseMoveSpeed(heroClass));
    };

    // Hero base stats.
    h["HeroBaseStats"] = [](const json& in, const json& out, engine::Random&) {
        const HeroBaseStats hero = HeroOf(in);
        EXPECT_EQ(out.at("baseSTR").get<int>(), hero.baseSTR());
        EXPECT_EQ(out.at("baseDEX").get<int>(), hero.baseDEX());
        EXPECT_EQ(out.at("baseCON").get<int>(), hero.baseCON());
        EXPECT_EQ(out.at("baseINT").get<int>(), hero.baseINT());
        EXPECT_EQ(out.at("baseWIS").get<int>(), hero.baseWIS());
        EXPECT_EQ(F(out.at("strPerEnhance")), hero.strPerEnhance());
        EXPECT_EQ(F(out.at("dexPerEnhance")), hero.dexPerEnhance());
        EXPECT_EQ(F(out.at("conPerEnhance")), hero.conPerEnhance());
        EXPECT_EQ(F(out.at("intPerEnhance")), hero.intPerEnhance());
        EXPECT_EQ(F(out.at("wisPerEnhance")), hero.wisPerEnhance());
        EXPECT_EQ(EnumOf<ElementType>(out.at("heroElement")), hero.heroElement());
        // A null milestone list in the row means the hero must have none, which is the empty
        // vector here. The vectors are compared whole, so the order of the milestones counts as
        // well.
        std::vector<EnhanceMilestone> expected;
        if (!out.at("enhanceMilestones").is_null()) {
            for (const json& m : out["enhanceMilestones"]) {
                expected.emplace_back(m.at("requiredEnhanceLevel").get<int>(), m.at("bonusSTR").get<int>(),
                                      m.at("bonusDEX").get<int>(), m.at("bonusCON").get<int>(),
                                      m.at("bonusINT").get<int>(), m.at("bonusWIS").get<int>());
            }
        }
        EXPECT_EQ(expected, hero.enhanceMilestones());
    };
    h["HeroBaseStats.CalculateStatsForEnhanceLevel"] = [](const json& in, const json& out, engine::Random&) {
        const HeroBaseStats hero = HeroOf(in);
        const int level = in.at("enhanceLevel").get<int>();
        // The expected stats sit directly in the output object, next to a CalculateCombatPower
        // key, so one row checks both results for the same level.
        EXPECT_EQ(StatsOf(out), hero.CalculateStatsForEnhanceLevel(level));
        // Read as a 64-bit integer, since a narrower read could cut off a large expected value
        // before it is compared.
        EXPECT_EQ(out.at("CalculateCombatPower").get<std::int64_t>(), hero.CalculateCombatPower(level));
    };
    h["HeroBaseStats.GetHPMPMultiplier"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(F(out.at("result")), HeroBaseStats::GetHPMPMultiplier(EnumOf<HeroRarity>(in.at("heroRarity"))));
    };

    // Hero rarity rules.
    h["HeroRarityRules"] = [](const json& in, const json& out, engine::Random&) {
        const auto rarity = EnumOf<HeroRarity>(in.at("rarity"));
        // Rows under this name come in two shapes. With an enhanceLevel they check the three
        // figures that depend on the level; without it they check those that depend on the rarity
        // alone.
        if (in.contains("enhanceLevel")) {
            const int level = in["enhanceLevel"].get<int>();
            EXPECT_EQ(F(out.at("GetEnhanceSuccessRate")), HeroRarityRules::GetEnhanceSuccessRate(rarity, level));
            EXPECT_EQ(out.at("GetEnhanceCost").get<std::int64_t>(), HeroRarityRules::GetEnhanceCost(rarity, level));
            EXPECT_EQ(out.at("GetSellPrice").get<std::int64_t>(),
                      HeroRarityRules::GetSellPrice(rarity, level, in.at("isSealed").get<bool>()));
            // The rarity figures below are read with at, which would throw on a row of the level
            // shape, so the handler must leave here.
            return;
        }
        EXPECT_EQ(F(out.at("GetStatMultiplier")), HeroRarityRules::GetStatMultiplier(rarity));
        EXPECT_EQ(F(out.at("GetAttackSpeedBonus")), HeroRarityRules::GetAttackSpeedBonus(rarity));
        EXPECT_EQ(out.at("GetSafeEnhanceLevel").get<int>(), HeroRarityRules::GetSafeEnhanceLevel(rarity));
        EXPECT_EQ(out.at("GetCombatPowerBonus").get<int>(), HeroRarityRules::GetCombatPowerBonus(rarity));
        EXPECT_EQ(out.at("GetElementalResistBonus").get<int>(), HeroRarityRules::GetElementalResistBonus(rarity));
        EXPECT_EQ(out.at("GetBaseSellPrice").get<std::int64_t>(), HeroRarityRules::GetBaseSellPrice(rarity));
        EXPECT_EQ(FloatsOf(out.at("GetRarityColor")), ColorOf(HeroRarityRules::GetRarityColor(rarity)));
    };
    h["HeroRarityRules.GetEnhanceFailureType"] = [](const json& in, const json& out, engine::Random& random) {
        // The rule gets the scripted source itself, so the test covers how many draws it takes as
        // well as which outcome it picks. The result is compared by name because the row spells
        // the outcome as text.
        const auto type = HeroRarityRules::GetEnhanceFailureType(EnumOf<HeroRarity>(in.at("rarity")),
                                                                 in.at("enhanceLevel").get<int>(), random);
        EXPECT_EQ(out.at("result").get<std::string>(), Name(type));
    };

    // Element table.
    h["ElementTable.GetDamageMultiplier"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(F(out.at("result")), ElementTable::GetDamageMultiplier(EnumOf<ElementType>(in.at("attacker")),
                                                                          EnumOf<ElementType>(in.at("defender"))));
    };
    h["ElementTable.GetElementColor"] = [](const json& in, const json& out, engine::Random&) {
        // This output is an object with one key per channel, unlike the array in the rarity rows,
        // so the list is put together by hand in the order ColorOf uses.
        const std::vector<float> expected = {F(out.at("r")), F(out.at("g")), F(out.at("b")), F(out.at("a"))};
        EXPECT_EQ(expected, ColorOf(ElementTable::GetElementColor(EnumOf<ElementType>(in.at("element")))));
    };

    // Combat formulas.
    h["CombatCalculator.TryHit"] = [](const json& in, const json& out, engine::Random& random) {
        EXPECT_EQ(out.at("result").get<bool>(),
                  CombatCalculator::TryHit(F(in.at("attackerAccuracy")), F(in.at("defenderEvasion")), random));
    };
    // Makes one handler for each kind of attack, since both read the same inputs and differ just
    // in the function called. The flag is captured by value because the returned lambda lives in
    // the map long after this parameter is gone.
    auto resolve = [](bool physical) {
        return [physical](const json& in, const json& out, engine::Random& random) {
            const UnitStats attacker = UnitStatsOf(in.at("attacker"));
            const UnitStats defender = UnitStatsOf(in.at("defender"));
            const int a = in.at("attackerLevel").get<int>();
            const int d = in.at("defenderLevel").get<int>();
            CombatResult result;
            // With a skillElement the overload taking an element is tested, otherwise the one
            // without. The two are kept apart so that rows cover what the shorter form does by
            // itself.
            if (in.contains("skillElement")) {
                const auto element = EnumOf<ElementType>(in["skillElement"]);
                result = physical ? CombatCalculator::ResolvePhysicalAttack(attacker, defender, a, d, element, random)
                                  : CombatCalculator::ResolveMagicalAttack(attacker, defender, a, d, element, random);
            } else {
                result = physical ? CombatCalculator::ResolvePhysicalAttack(attacker, defender, a, d, random)
                                  : CombatCalculator::ResolveMagicalAttack(attacker, defender, a, d, random);
            }
            // The comparison covers the full result: hit and critical flags, damage, damage type,
            // physical flag, element and the PvP flag. A row for a miss therefore has to state the
            // other fields too.
            EXPECT_EQ(CombatResultOf(out), result);
        };
    };
    h["CombatCalculator.ResolvePhysicalAttack"] = resolve(true);
    h["CombatCalculator.ResolveMagicalAttack"] = resolve(false);
    h["CombatCalculator.CalculatePhysicalDamage"] = [](const json& in, const json& out, engine::Random& random) {
        // Whether the blow is critical is an input here and not a roll, so the scripted draws of
        // such a row belong to the damage calculation alone. The attack handlers above cover the
        // whole chain.
        const auto resist = IntsOf(in.at("defenderElementalResist"));
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatCalculator::CalculatePhysicalDamage(
                      in.at("baseAttack").get<int>(), in.at("damageBonus").get<int>(), in.at("defenderAC").get<int>(),
                      in.at("isCritical").get<bool>(), F(in.at("criticalDamage")), F(in.at("penetrationRate")),
                      F(in.at("damageReduction")), EnumOf<ElementType>(in.at("attackElement")),
                      EnumOf<ElementType>(in.at("defenderElement")), resist, random));
    };
    h["CombatCalculator.CalculateMagicalDamage"] = [](const json& in, const json& out, engine::Random& random) {
        // The magical formula takes fewer inputs than the physical one: magic resistance in place
        // of armour class, and no damage bonus, penetration or damage reduction.
        const auto resist = IntsOf(in.at("defenderElementalResist"));
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatCalculator::CalculateMagicalDamage(
                      in.at("magicAttack").get<int>(), in.at("defenderMR").get<int>(), in.at("isCritical").get<bool>(),
                      F(in.at("criticalDamage")), EnumOf<ElementType>(in.at("attackElement")),
                      EnumOf<ElementType>(in.at("defenderElement")), resist, random));
    };
    h["CombatCalculator.ApplyLevelDifference"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatCalculator::ApplyLevelDifference(in.at("damage").get<int>(), in.at("attackerLevel").get<int>(),
                                                         in.at("defenderLevel").get<int>()));
    };
    h["CombatCalculator.CalculateAttackCooldown"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(F(out.at("result")),
                  CombatCalculator::CalculateAttackCooldown(F(in.at("baseAttackCooldown")), F(in.at("attackSpeed"))));
    };
    h["CombatCalculator.CalculateEffectiveLevel"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(), CombatCalculator::CalculateEffectiveLevel(
                                                   in.at("enhanceLevel").get<int>(), in.at("combatPower").get<int>()));
    };
    h["CombatCalculator.CalculateExpReward"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<std::int64_t>(),
                  CombatCalculator::CalculateExpReward(in.at("monsterLevel").get<int>(), in.at("playerLevel").get<int>(),
                                                       in.at("baseExp").get<std::int64_t>()));
    };
    h["CombatCalculator.CalculateGoldDrop"] = [](const json& in, const json& out, engine::Random& random) {
        EXPECT_EQ(out.at("result").get<int>(),
                  CombatCalculator::CalculateGoldDrop(in.at("monsterLevel").get<int>(), F(in.at("dropRate")), random));
    };
    h["CombatCalculator.CalculateHPRegen"] = [](const json& in, const json& out, engine::Random&) {
        // The input is a float and the result an int, so these rows also pin down how a fractional
        // amount becomes a whole number. The same holds for the MP version below.
        EXPECT_EQ(out.at("result").get<int>(), CombatCalculator::CalculateHPRegen(F(in.at("hpRegen"))));
    };
    h["CombatCalculator.CalculateMPRegen"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(), CombatCalculator::CalculateMPRegen(F(in.at("mpRegen"))));
    };

    // Items and slots.
    h["ItemData.GetItemScore"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(), ItemOf(in.at("item")).GetItemScore());
    };
    h["ItemData.DerivedProperties"] = [](const json& in, const json& out, engine::Random&) {
        // Just the rarity is set and the other fields keep a new item's values, so the rows fix
        // these figures for an item known by its rarity alone.
        ItemData item;
        item.rarity = EnumOf<ItemRarity>(in.at("rarity"));
        EXPECT_EQ(F(out.at("EnhanceStatMultiplier")), item.EnhanceStatMultiplier());
        EXPECT_EQ(F(out.at("CritChancePerEnhance")), item.CritChancePerEnhance());
        EXPECT_EQ(F(out.at("CritDamagePerEnhance")), item.CritDamagePerEnhance());
        EXPECT_EQ(F(out.at("RegenPerEnhance")), item.RegenPerEnhance());
        EXPECT_EQ(F(out.at("CooldownPerEnhance")), item.CooldownPerEnhance());
        EXPECT_EQ(out.at("ElementResistPerEnhance").get<int>(), item.ElementResistPerEnhance());
    };
    h["ItemData.ItemType"] = [](const json& in, const json& out, engine::Random&) {
        ItemData item;
        // ItemType is a method computed on the item, not a stored field, so giving the slot is
        // enough to ask for it.
        item.equipmentSlot = EnumOf<EquipmentSlot>(in.at("equipmentSlot"));
        EXPECT_EQ(EnumOf<ItemType>(out.at("ItemType")), item.ItemType());
    };
    h["EquipmentSlotHelper.GetAllSlots"] = [](const json&, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<std::vector<std::string>>(), NamesOfAll(EquipmentSlotHelper::GetAllSlots()));
    };
    h["EquipmentSlotHelper.GetSlotsForType"] = [](const json& in, const json& out, engine::Random&) {
        // The slots are compared as an ordered list, so returning the right ones in another order
        // fails.
        EXPECT_EQ(out.at("result").get<std::vector<std::string>>(),
                  NamesOfAll(EquipmentSlotHelper::GetSlotsForType(EnumOf<ItemType>(in.at("itemType")))));
    };
    h["EquipmentSlotHelper.IsValidSlotForType"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<bool>(),
                  EquipmentSlotHelper::IsValidSlotForType(EnumOf<ItemType>(in.at("itemType")),
                                                          EnumOf<EquipmentSlot>(in.at("equipmentSlot"))));
    };
    h["EquipmentSlotHelper.GetSlotDisplayName"] = [](const json& in, const json& out, engine::Random&) {
        // Only the names of values outside the slots are fixed; the slot names are ours.
        EXPECT_EQ(out.at("result").get<std::string>(),
                  EquipmentSlotHelper::GetSlotDisplayName(EnumOf<EquipmentSlot>(in.at("equipmentSlot"))));
    };

    // Item enhancement rules.
    h["ItemEnhanceRules.GetSafeEnhanceLevel"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(), ItemEnhanceRules::GetSafeEnhanceLevel(EnumOf<ItemRarity>(in.at("rarity"))));
    };
    h["ItemEnhanceRules.GetBaseSellPrice"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<int>(), ItemEnhanceRules::GetBaseSellPrice(EnumOf<ItemRarity>(in.at("rarity"))));
    };
    h["ItemEnhanceRules.GetFailureChances"] = [](const json& in, const json& out, engine::Random&) {
        const auto chances = ItemEnhanceRules::GetFailureChances(EnumOf<ItemType>(in.at("itemType")));
        EXPECT_EQ(F(out.at("destroyChance")), chances.destroyChance);
        EXPECT_EQ(F(out.at("levelDownChance")), chances.levelDownChance);
    };
    h["ItemEnhanceRules.IsWeapon"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<bool>(), ItemEnhanceRules::IsWeapon(EnumOf<ItemType>(in.at("itemType"))));
    };
    h["ItemEnhanceRules.IsArmor"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<bool>(), ItemEnhanceRules::IsArmor(EnumOf<ItemType>(in.at("itemType"))));
    };
    h["ItemEnhanceRules.IsAccessory"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<bool>(), ItemEnhanceRules::IsAccessory(EnumOf<ItemType>(in.at("itemType"))));
    };
    h["ItemEnhanceRules.GetEnhanceSuccessRate"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(F(out.at("result")), ItemEnhanceRules::GetEnhanceSuccessRate(EnumOf<ItemRarity>(in.at("rarity")),
                                                                               in.at("enhanceLevel").get<int>()));
    };
    h["ItemEnhanceRules.GetEnhanceCost"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<std::int64_t>(),
                  ItemEnhanceRules::GetEnhanceCost(EnumOf<ItemRarity>(in.at("rarity")), in.at("enhanceLevel").get<int>()));
    };
    h["ItemEnhanceRules.GetEnhancedSellPrice"] = [](const json& in, const json& out, engine::Random&) {
        const int level = in.at("enhanceLevel").get<int>();
        // A null item is a supported input with its own expected price, and has to be handled
        // before ItemOf, which is meant for a real item.
        if (in.at("item").is_null()) {
            EXPECT_EQ(out.at("result").get<int>(), ItemEnhanceRules::GetEnhancedSellPrice(nullptr, level));
            return;
        }
        const ItemData item = ItemOf(in["item"]);
        EXPECT_EQ(out.at("result").get<int>(), ItemEnhanceRules::GetEnhancedSellPrice(&item, level));
    };
    h["ItemEnhanceRules.IsInSafeZone"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<bool>(),
                  ItemEnhanceRules::IsInSafeZone(EnumOf<ItemRarity>(in.at("rarity")), in.at("enhanceLevel").get<int>()));
    };
    h["ItemEnhanceRules.GetFailureType"] = [](const json& in, const json& out, engine::Random& random) {
        // The outcome may depend on the item's rarity, its type, the level and the draws, so the
        // four are passed together. The overload of Name for items turns it into the row's text.
        const auto type = ItemEnhanceRules::GetFailureType(EnumOf<ItemRarity>(in.at("rarity")),
                                                           EnumOf<ItemType>(in.at("itemType")),
                                                           in.at("enhanceLevel").get<int>(), random);
        EXPECT_EQ(out.at("result").get<std::string>(), Name(type));
    };

    // Hero catalogue.
    h["HeroManager.CalculateHeroCombatPower"] = [](const json& in, const json& out, engine::Random&) {
        // Each row gets its own world, so no object outlives the row. The scope is declared after
        // the world and is therefore destroyed before it; keep that order.
        engine::World world;
        engine::WorldScope scope(world);
        world.log().SetConsoleLevel(engine::LogLevel::None);
        // A null entry leaves this list empty, and the row then tells what the catalogue must
        // return for an id it does not hold.
        std::vector<HeroInfo> heroes;
        const json& entry = in.at("entry");
        if (!entry.is_null()) {
            HeroInfo& hero = heroes.emplace_back();
            // The value 7 carries no meaning beyond matching the id passed to
            // CalculateHeroCombatPower at the end; change both together.
            hero.heroUniqueId = 7;
            hero.displayName = "hero";
            hero.heroClass = EnumOf<HeroClass>(entry.at("heroClass"));
            hero.heroRarity = EnumOf<HeroRarity>(entry.at("heroRarity"));
            hero.heroElement = EnumOf<ElementType>(entry.at("heroElement"));
        }
        // On an object never active: the catalogue has not built the entries' base stats.
        engine::GameObject& object = engine::GameObject::Create("catalogue");
        // The object has to be inactive before the component is added. Then
        // InitializeAllRuntimeStats, called below for some rows, is the one place where the base
        // stats are built, and rows without it really test the case of missing stats.
        object.SetActive(false);
        auto& catalogue = object.AddComponent<HeroManager>(heroes, std::vector<ClassIconInfo>{}, "");
        // The null test must stay on the left: && stops there, while calling at on a null entry
        // would throw.
        if (!entry.is_null() && entry.at("hasBaseStats").get<bool>()) catalogue.InitializeAllRuntimeStats();
        EXPECT_EQ(out.at("result").get<std::int64_t>(),
                  catalogue.CalculateHeroCombatPower(7, in.at("enhanceLevel").get<int>()));
    };

    // Skills.
    h["SkillData.CalculateValue"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(
            F(out.at("result")),
            SkillOf(in.at("skillData")).CalculateValue(in.at("skillLevel").get<int>(), StatsOf(in.at("casterStats"))));
    };
    h["SkillData.CalculateMPCost"] = [](const json& in, const json& out, engine::Random&) {
        const SkillData skill = SkillOf(in.at("skillData"));
        const int level = in.at("skillLevel").get<int>();
        // The caster is passed by pointer and null is a tested case, giving the cost when there is
        // nobody to take a reduction from. Otherwise the address of the local caster is passed,
        // which lives until the comparison is done.
        if (in.at("caster").is_null()) {
            EXPECT_EQ(out.at("result").get<int>(), skill.CalculateMPCost(level, nullptr));
        } else {
            const auto caster = CasterOf(in["caster"]);
            EXPECT_EQ(out.at("result").get<int>(), skill.CalculateMPCost(level, &caster));
        }
    };
    h["SkillData.CalculateCooldown"] = [](const json& in, const json& out, engine::Random&) {
        // The reduction is handed over as a plain number here, unlike the MP cost, which is given
        // a caster.
        EXPECT_EQ(F(out.at("result")),
                  SkillOf(in.at("skillData"))
                      .CalculateCooldown(in.at("skillLevel").get<int>(), F(in.at("cooldownReduction"))));
    };
    h["SkillLevelEffect.CalculateValue"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(F(out.at("result")),
                  LevelEffectOf(in.at("levelEffect")).CalculateValue(in.at("skillLevel").get<int>()));
    };
    h["SkillData.GetLevelEffectValue"] = [](const json& in, const json& out, engine::Random&) {
        // The skill is kept in a named variable because GetLevelEffect returns a pointer that is
        // later compared with the skill's own levelEffects; a temporary would be gone by then.
        const SkillData skill = SkillOf(in.at("skillData"));
        const auto type = EnumOf<SkillLevelEffectType>(in.at("type"));
        EXPECT_EQ(F(out.at("result")), skill.GetLevelEffectValue(type, in.at("skillLevel").get<int>()));
        EXPECT_EQ(out.at("HasLevelEffects").get<bool>(), skill.HasLevelEffects());
        const SkillLevelEffect* found = skill.GetLevelEffect(type);
        // A row cannot hold a pointer, so it gives the index of the effect that must be found, or
        // null for none. If the match is the second effect, found minus data() is 1. With two
        // effects of the same type, this tells which of them was chosen, even when their values
        // agree.
        if (out.at("GetLevelEffect").is_null()) {
            EXPECT_EQ(found, nullptr);
        } else {
            // Fatal, because the subtraction below is undefined for a null pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(out["GetLevelEffect"].get<std::ptrdiff_t>(), found - skill.levelEffects.data());
        }
    };
    h["SkillActivationCondition.IsMet"] = [](const json& in, const json& out, engine::Random&) {
        SkillActivationCondition condition;
        condition.type = EnumOf<ConditionType>(in.at("condition").at("type"));
        condition.threshold = F(in.at("condition").at("threshold"));
        EXPECT_EQ(out.at("result").get<bool>(), condition.IsMet(CasterOf(in.at("hero"))));
    };
    h["SkillData.GetLocalizedName"] = [](const json& in, const json& out, engine::Random&) {
        EXPECT_EQ(out.at("result").get<std::string>(),
                  SkillOf(in.at("skillData")).GetLocalizedName(CodeOf(in.at("languageCode").get<std::string>())));
    };
    h["SkillInstance"] = [](const json& in, const json& out, engine::Random&) {
        std::shared_ptr<const SkillData> skill;
        // The pointer stays empty when the row has no skill data, so rows can also cover an
        // instance without a skill.
        if (!in.at("skillData").is_null()) skill = std::make_shared<const SkillData>(SkillOf(in["skillData"]));
        SkillInstance instance(skill, in.at("skillLevel").get<int>());
        // The row is a short script played on one instance: a cooldown started by one call is
        // still there for the next. Calls cannot be reordered or split over instances without
        // changing what the later ones expect.
        const json& calls = in.at("calls");
        const json& results = out.at("results");
        // One result belongs to each call by position, so the lengths must match before the loop
        // indexes both arrays.
        ASSERT_EQ(calls.size(), results.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const json& call = calls[i];
            const json& expected = results[i];
            const std::string name = call.at("call").get<std::string>();
            SCOPED_TRACE("call " + std::to_string(i) + ": " + name);
            if (name == "CanUse") {
                EXPECT_EQ(expected.at("result").get<bool>(), instance.CanUse(CasterOf(call.at("hero"))));
            } else if (name == "Use") {
                // A new caster is made for each Use, so the count of one below refers to this call
                // and not to the script so far. It is a named, non-const object because its record
                // of used skills is read after the call.
                auto caster = CasterOf(call.at("caster"));
                instance.Use(caster);
                // Fatal, since reading used[0] from an empty list would be undefined behaviour.
                ASSERT_EQ(caster.used.size(), 1u);
                EXPECT_EQ(EnumOf<SkillId>(expected.at("OnSkillUsed")), caster.used[0]);
            } else if (name == "StartCooldown") {
                instance.StartCooldown(F(call.at("duration")));
            } else if (name == "UpdateCooldown") {
                // The steps are run one at a time and not merged into a single longer step,
                // because float rounding builds up: adding 0.1f ten times gives about 1.0000001,
                // not 1. The expected timer contains that rounding.
                const int repeat = call.at("repeat").get<int>();
                for (int r = 0; r < repeat; ++r) instance.UpdateCooldown(F(call.at("deltaTime")));
            } else {
                // FAIL returns from the handler, so a misspelled call ends the script and the
                // later results are not checked against a state that no longer fits them.
                FAIL() << "unknown call " << name;
            }
            // The timer and the flag are checked after whichever call was made, CanUse included,
            // so a query that disturbs the cooldown is noticed at the call that did it.
            EXPECT_EQ(F(expected.at("cooldownTimer")), instance.cooldownTimer);
            EXPECT_EQ(expected.at("isOnCooldown").get<bool>(), instance.isOnCooldown);
        }
    };

    // Passive skills.
    h["PassiveSkill.ApplyEffect"] = [](const json& in, const json& out, engine::Random&) {
        UnitStats stats = UnitStatsOf(in.at("stats"));
        PassiveOf(in)->ApplyEffect(stats, in.at("skillLevel").get<int>());
        // The expected stats start from the same input as the actual ones and then take the row's
        // output on top. A stat that the output leaves out must therefore come through the passive
        // unchanged.
        UnitStats expected = UnitStatsOf(in.at("stats"));
        ReadUnitStats(out, expected);
        EXPECT_EQ(expected, stats);
    };
    h["PassiveSkill.GetEffectDescription"] = [](const json& in, const json& out, engine::Random&) {
        const auto passive = PassiveOf(in);
        const int level = in.at("skillLevel").get<int>();
        const std::string text = passive->GetEffectDescription(level);
        const std::string notLearned(PassiveSkill::kNotLearnedText.defaultText);
        // An absent "notLearned" key counts as false, so rows for learned levels need not mention
        // it. Rows that set it have to give no arguments, as the handler returns before reading
        // them.
        if (out.value("notLearned", false)) {
            EXPECT_EQ(notLearned, text);
            return;
        }
        // The exact wording of a learned description is not fixed by the rows. It must differ from
        // the text for an unlearned skill, and the numbers that go into it are checked one by one
        // below.
        EXPECT_NE(notLearned, text);
        ExpectArguments(out.at("args"), passive->GetDescriptionArguments(level));
    };
    h["PassiveSkill.GetNextLevelDescription"] = [](const json& in, const json& out, engine::Random&) {
        const auto passive = PassiveOf(in);
        // The row says which level the text has to be about, and that text is produced by
        // GetEffectDescription itself. For instance, a row with currentLevel 3 and describesLevel
        // 4 demands the same string as a direct request for level 4. No wording is stored in the
        // row, so the texts can be edited freely as long as both methods agree.
        const int described = out.at("describesLevel").get<int>();
        EXPECT_EQ(passive->GetEffectDescription(described),
                  passive->GetNextLevelDescription(in.at("currentLevel").get<int>()));
        ExpectArguments(out.at("args"), passive->GetDescriptionArguments(described));
    };
    return h;
}

// ---- The driver ------------------------------------------------------------------------------

const std::vector<std::string> kRuleFiles = {"stats_and_hero_rules.jsonl", "combat_and_item_rules.jsonl",
                                             "equipment_and_combat_power.jsonl", "skills_and_progression.jsonl"};

TEST(ReferenceVectors, EveryRowOfTheRulesOperationsMatches) {
    // The file list is shared with the test below, so a file added to kRuleFiles is both run and
    // scanned for unhandled operations.
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/rules", kRuleFiles, Handlers());
}

// The row driver passes over operations it has no handler for, so a row that no suite runs would
// go unnoticed: every operation of the files is run here or by the player-data suite.
TEST(ReferenceVectors, EveryOperationOfTheFilesIsRunBySomeSuite) {
    // These names are exempt from having a handler here, and the list is kept by hand. An
    // operation that gains a handler in this suite has to be taken out of it, or the overlap check
    // below fails.
    const std::set<std::string> playerData = {
        "AccountLevelBonus",
        "CombatPowerCalculator.CalculateByHeroData",
        "CombatPowerCalculator.CalculateByHeroIndex",
        "CombatPowerCalculator.CalculateCombatPower",
        "CombatPowerCalculator.CalculateEquipmentScore",
        "CombatPowerCalculator.GetClassCombatPowerBonus",
        "CombatPowerCalculator.GetEquipmentEnhanceBonus",
        "HeroRosterService",
        "InventoryDataManager.GetInventoryExpansionCost",
        "ItemManager.CalculateAllEquipmentStatsFromDictionary",
        "ItemManager.GetAllHeroEquipmentStats",
        "ItemManager.GetItemDataSetType",
        "ItemManager.GetItemSetType",
        "OfflineRewardManager.CalculateMaxOfflineGold",
        "OfflineRewardManager.CalculateOfflineGold",
        "OfflineRewardManager.GetOfflineTimeString",
        "OfflineRewardManager.ProcessOfflineRewards",
        "ProfileManager.AddExperience",
        "ProfileManager.GetLevelProgress",
        "ProfileManager.GetRequiredExp",
    };
    const auto handlers = Handlers();
    // The two sets have to stay disjoint, so that each operation has a single place where it is
    // run.
    for (const std::string& op : playerData) EXPECT_FALSE(handlers.contains(op)) << op << " is run twice";
    for (const std::string& file : kRuleFiles) {
        const std::string path = std::string(HEROFIELD_TEST_DATA_DIR) + "/rules/" + file;
        std::ifstream input(path);
        // Fatal on purpose: getline on a stream that failed to open yields no lines, so the scan
        // would otherwise pass without having looked at anything.
        ASSERT_TRUE(input) << "cannot open " << path;
        std::string text;
        // The number starts at 1 and is advanced in the loop header, so skipped empty lines count
        // too and the reported position matches what an editor shows.
        for (int line = 1; std::getline(input, text); ++line) {
            // Parsing an empty string throws, so blank lines, such as one left at the end of a
            // file, are passed over first.
            if (text.empty()) continue;
            const std::string op = json::parse(text).at("op").get<std::string>();
            // A non-fatal check, so one run reports the operations nobody handles across the files
            // and does not stop at the first.
            EXPECT_TRUE(handlers.contains(op) || playerData.contains(op))
                << file << ":" << line << ": no suite runs " << op;
        }
    }
}

}  // namespace
}  // namespace game
