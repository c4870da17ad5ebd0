// Skill values, MP costs, cooldowns, level effects, conditions and localised names.
#include "rules/skill_data.h"

#include <gtest/gtest.h>

#include "rules/enum_names.h"
#include "rules/stats.h"
#include "support/fake_skill_caster.h"

namespace game {
namespace {

using testing_support::FakeSkillCaster;

// The value is baseValue + valuePerLevel * (level - 1), so level 3 gives 2 + 0.5 * 2 = 3 and level
// 0 gives 2 - 0.5 = 1.5. The attribute part is added on top. These numbers are exact in binary,
// which is why plain EXPECT_EQ works on floats here.
TEST(SkillData, ValueGrowsPerLevelAndScalesWithOnePositiveAttribute) {
    SkillData skill;
    skill.baseValue = 2.0f;
    skill.valuePerLevel = 0.5f;
    // Five different attributes make a mixed-up lookup visible: INT is the fourth argument and WIS
    // the fifth.
    const Stats caster(10, 20, 30, 40, 50);
    EXPECT_EQ(skill.CalculateValue(1, caster), 2.0f);
    EXPECT_EQ(skill.CalculateValue(3, caster), 3.0f);
    EXPECT_EQ(skill.CalculateValue(0, caster), 1.5f) << "no lower bound";

    // INT is 40, so the value is 2 + 0.25 * 40 = 12. With StatType::None the factor stays set but
    // adds nothing.
    skill.statScaling = 0.25f;
    skill.scalingStat = StatType::INT;
    EXPECT_EQ(skill.CalculateValue(1, caster), 12.0f);
    skill.scalingStat = StatType::None;
    EXPECT_EQ(skill.CalculateValue(1, caster), 2.0f);
    skill.scalingStat = StatType::WIS;
    // WIS is 50, so applying the factor would give 2 - 12.5 = -10.5 instead of the plain base
    // value.
    skill.statScaling = -0.25f;
    EXPECT_EQ(skill.CalculateValue(1, caster), 2.0f) << "a negative factor is ignored";
}

// One row of the MP cost table. perLevel is MP or percent depending on reductionType, and
// withCaster = false passes a null caster.
struct MPCostCase {
    const char* name;
    MPCostType type;
    int mpCost;
    bool useReduction;
    ReductionType reductionType;
    float perLevel;
    int level;
    bool withCaster;
    int expected;
};

// The reduction grows with level - 1: 10 % at level 3 takes off 20 %, so 20 becomes 16, and 5 MP
// at level 5 takes 20 off 12, which ends at 0. Ties round to the even number. The 6.5 row is the
// one that tells this apart from rounding halves up, since 7.5 and 15.5 go up under both rules.
const MPCostCase kMPCosts[] = {
    {"7.5 rounds up to even", MPCostType::Fixed, 10, true, ReductionType::Absolute, 2.5f, 2, false, 8},
    {"6.5 rounds down to even", MPCostType::Fixed, 10, true, ReductionType::Absolute, 3.5f, 2, false, 6},
    {"percent of maximum MP", MPCostType::PercentageMax, 10, false, ReductionType::Percentage, 0.0f, 1, true, 16},
    {"percent of current MP", MPCostType::PercentageCurrent, 10, false, ReductionType::Percentage, 0.0f, 1, true, 8},
    {"a percentage without a caster is the number", MPCostType::PercentageMax, 10, false, ReductionType::Percentage,
     0.0f, 1, false, 10},
    {"level 1 ignores the reduction", MPCostType::Fixed, 25, true, ReductionType::Percentage, 10.0f, 1, false, 25},
    {"percent reduction per level", MPCostType::Fixed, 20, true, ReductionType::Percentage, 10.0f, 3, false, 16},
    {"a reduction past 100 % is 0, never negative", MPCostType::Fixed, 20, true, ReductionType::Percentage, 60.0f, 3,
     false, 0},
    {"an absolute reduction past the cost is 0", MPCostType::Fixed, 12, true, ReductionType::Absolute, 5.0f, 5, false,
     0},
    {"a reduction switched off", MPCostType::Fixed, 12, false, ReductionType::Absolute, 2.0f, 5, false, 12},
    {"a negative reduction is ignored", MPCostType::Fixed, 12, true, ReductionType::Absolute, -2.0f, 5, false, 12},
    {"an unknown cost type is the number", static_cast<MPCostType>(3), 12, false, ReductionType::Absolute, 0.0f, 1,
     true, 12},
};

TEST(SkillData, MPCost) {
    FakeSkillCaster caster;
    // 10 % of these is 15.5 and 7.5, so the two percentage types give 16 and 8 and cannot be
    // confused with each other.
    caster.maxMP = 155;
    caster.currentMP = 75;
    for (const MPCostCase& c : kMPCosts) {
        SCOPED_TRACE(c.name);
        // A fresh skill per row keeps the settings of one row from leaking into the next.
        SkillData skill;
        skill.mpCostType = c.type;
        skill.mpCost = c.mpCost;
        skill.useMPCostReduction = c.useReduction;
        skill.mpCostReductionType = c.reductionType;
        skill.mpCostReductionPerLevel = c.perLevel;
        // Null is a valid caster: a fixed cost does not need one, and a percentage cost then
        // returns mpCost itself.
        EXPECT_EQ(skill.CalculateMPCost(c.level, c.withCaster ? &caster : nullptr), c.expected);
    }
}

// One row of the cooldown table. The two reductions use different units: perLevel is percent
// points or seconds, depending on type, while casterReduction is a fraction, so 0.1 means 10 %.
struct CooldownCase {
    const char* name;
    float cooldown;
    bool useReduction;
    ReductionType type;
    float perLevel;
    int level;
    float casterReduction;
    float expected;
};

// Level 4 counts three steps. 5 % per level makes 8 * 0.85 = 6.8, and the caster's 0.1 then gives
// 6.8 * 0.9 = 6.12; adding both percentages first would give 6.0. The floor of 0.5 s applies to
// the final result: 5 * 0.05 = 0.25 is raised to it, and so are the negative results of a caster
// reduction of 1.2 and of 3 - 9 seconds.
const CooldownCase kCooldowns[] = {
    {"no reduction", 5.0f, false, ReductionType::Percentage, 0.0f, 1, 0.0f, 5.0f},
    {"0.25 s is raised to the floor", 5.0f, false, ReductionType::Percentage, 0.0f, 1, 0.95f, 0.5f},
    {"a caster reduction above 1", 5.0f, false, ReductionType::Percentage, 0.0f, 1, 1.2f, 0.5f},
    {"level 1 ignores the per-level reduction", 8.0f, true, ReductionType::Percentage, 5.0f, 1, 0.0f, 8.0f},
    {"percent per level, then the caster's", 8.0f, true, ReductionType::Percentage, 5.0f, 4, 0.1f, 6.12f},
    {"seconds per level", 10.0f, true, ReductionType::Absolute, 1.0f, 4, 0.0f, 7.0f},
    {"seconds per level down to the floor", 3.0f, true, ReductionType::Absolute, 1.0f, 10, 0.0f, 0.5f},
    {"a negative reduction is ignored", 7.0f, true, ReductionType::Absolute, -1.0f, 4, 0.0f, 7.0f},
};

TEST(SkillData, CooldownWithReductions) {
    for (const CooldownCase& c : kCooldowns) {
        SCOPED_TRACE(c.name);
        SkillData skill;
        skill.cooldown = c.cooldown;
        skill.useCooldownReduction = c.useReduction;
        skill.cooldownReductionType = c.type;
        skill.cooldownReductionPerLevel = c.perLevel;
        // Factors such as 0.95 and 0.1 have no exact float form, so the comparison allows a few
        // units in the last place.
        EXPECT_FLOAT_EQ(skill.CalculateCooldown(c.level, c.casterReduction), c.expected);
    }
}

// Builds a level effect for the tables below. A negative max, the default, means no cap, while 0
// would be a real cap at zero.
SkillLevelEffect Effect(SkillLevelEffectType type, float base, float perLevel, ReductionType scaling,
                        float max = -1.0f) {
    SkillLevelEffect effect;
    effect.effectType = type;
    effect.baseValue = base;
    effect.valuePerLevel = perLevel;
    effect.scalingType = scaling;
    // maxValue is stored even without a cap, so this flag alone tells whether it counts.
    effect.useMaxValue = max >= 0.0f;
    effect.maxValue = max;
    return effect;
}

struct LevelEffectCase {
    const char* name;
    SkillLevelEffect effect;
    int level;
    float expected;
};

// Growth also starts at level 2. Absolute growth adds: 2 + 0.2 * 7 = 3.4 at level 8. Percent
// growth scales the base without compounding: 5 * (1 + 0.10 * 3) = 6.5 at level 4. A negative step
// may go below zero, as in 10 - 1.5 * 11 = -6.5. The cap comes last and limits the base as well,
// so 4 becomes 3 at level 1.
const LevelEffectCase kLevelEffects[] = {
    {"level 0 is nothing", Effect(SkillLevelEffectType::StunDuration, 2.0f, 0.2f, ReductionType::Absolute), 0, 0.0f},
    {"level 1 is the base", Effect(SkillLevelEffectType::StunDuration, 2.0f, 0.2f, ReductionType::Absolute), 1, 2.0f},
    {"absolute growth", Effect(SkillLevelEffectType::StunDuration, 2.0f, 0.2f, ReductionType::Absolute), 8, 3.4f},
    {"3.4 capped at 3", Effect(SkillLevelEffectType::StunDuration, 2.0f, 0.2f, ReductionType::Absolute, 3.0f), 8, 3.0f},
    {"percent growth", Effect(SkillLevelEffectType::BuffDuration, 5.0f, 10.0f, ReductionType::Percentage), 4, 6.5f},
    {"no lower bound", Effect(SkillLevelEffectType::DefenseReduction, 10.0f, -1.5f, ReductionType::Absolute), 12,
     -6.5f},
    {"the cap also holds at level 1",
     Effect(SkillLevelEffectType::MultiHitCount, 4.0f, 1.0f, ReductionType::Absolute, 3.0f), 1, 3.0f},
};

TEST(SkillLevelEffect, ValueByLevel) {
    for (const LevelEffectCase& c : kLevelEffects) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.effect.CalculateValue(c.level), c.expected);
    }
}

// A missing type is no error: the pointer lookup gives null and the value lookup gives 0, both on
// an empty list and on a list with other types. A caller of GetLevelEffect must check for null
// before using the result.
TEST(SkillData, LevelEffectsAreLookedUpByTypeFirstEntryFirst) {
    SkillData skill;
    EXPECT_FALSE(skill.HasLevelEffects());
    EXPECT_EQ(skill.GetLevelEffectValue(SkillLevelEffectType::StunDuration, 3), 0.0f);

    // StunDuration appears twice with different numbers. At level 3 the first entry gives 1 + 0.5
    // * 2 = 2 and the last would give 9, so the expected 2 shows which entry was taken.
    skill.levelEffects = {Effect(SkillLevelEffectType::StunDuration, 1.0f, 0.5f, ReductionType::Absolute),
                          Effect(SkillLevelEffectType::DotDuration, 3.0f, 0.0f, ReductionType::Absolute),
                          Effect(SkillLevelEffectType::StunDuration, 9.0f, 0.0f, ReductionType::Absolute)};
    EXPECT_TRUE(skill.HasLevelEffects());
    // The result points into the skill's own vector, so replacing or growing levelEffects leaves
    // an earlier pointer dangling.
    EXPECT_EQ(skill.GetLevelEffect(SkillLevelEffectType::StunDuration), &skill.levelEffects[0]);
    EXPECT_EQ(skill.GetLevelEffectValue(SkillLevelEffectType::StunDuration, 3), 2.0f);
    EXPECT_EQ(skill.GetLevelEffect(SkillLevelEffectType::BuffDuration), nullptr);
    EXPECT_EQ(skill.GetLevelEffectValue(SkillLevelEffectType::BuffDuration, 3), 0.0f);
}

TEST(SkillActivationCondition, HPAndMPRatiosAgainstTheThresholdBothEndsIncluded) {
    struct Case {
        ConditionType type;
        float hp;
        float mp;
        bool met;
    };
    // In the HP and MP rows the other ratio is chosen to give the opposite answer. HPBelow with hp
    // 0.5 and mp 1.0 is met, but would fail if the MP ratio were read by mistake. The remaining
    // types count as met whatever the ratios are, and so does a number outside the enumeration, so
    // such a condition does not block a skill.
    const Case cases[] = {
        {ConditionType::HPBelow, 0.5f, 1.0f, true},       {ConditionType::HPBelow, 0.51f, 0.0f, false},
        {ConditionType::HPAbove, 0.5f, 0.0f, true},       {ConditionType::HPAbove, 0.49f, 1.0f, false},
        {ConditionType::MPBelow, 1.0f, 0.5f, true},       {ConditionType::MPBelow, 0.0f, 0.51f, false},
        {ConditionType::MPAbove, 0.0f, 0.5f, true},       {ConditionType::MPAbove, 1.0f, 0.49f, false},
        {ConditionType::None, 0.0f, 0.0f, true},          {ConditionType::EnemyCount, 0.0f, 0.0f, true},
        {ConditionType::BuffNotActive, 0.0f, 0.0f, true}, {ConditionType::DebuffActive, 0.0f, 0.0f, true},
        {ConditionType::CooldownReady, 0.0f, 0.0f, true}, {static_cast<ConditionType>(42), 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type) + " hp " + std::to_string(c.hp) + " mp " + std::to_string(c.mp));
        SkillActivationCondition condition;
        condition.type = c.type;
        FakeSkillCaster hero;
        hero.hpRatio = c.hp;
        hero.mpRatio = c.mp;
        EXPECT_EQ(condition.IsMet(hero), c.met);
    }
}

// There are two ways to end up with skillName: a language code without a field of its own, such as
// "fr", and a known code whose translated name is empty.
TEST(SkillData, LocalizedNameFallsBackToTheDefaultLanguage) {
    SkillData skill;
    skill.skillName = "강사격";
    skill.skillNameEn = "Power Shot";
    skill.skillNameJp = "パワーショット";
    EXPECT_EQ(skill.GetLocalizedName("en"), "Power Shot");
    EXPECT_EQ(skill.GetLocalizedName("ja"), "パワーショット");
    EXPECT_EQ(skill.GetLocalizedName("ko"), "강사격");
    EXPECT_EQ(skill.GetLocalizedName("fr"), "강사격");
    skill.skillNameEn.clear();
    skill.skillNameJp.clear();
    EXPECT_EQ(skill.GetLocalizedName("en"), "강사격");
    EXPECT_EQ(skill.GetLocalizedName("ja"), "강사격");
}

}  // namespace
}  // namespace game
