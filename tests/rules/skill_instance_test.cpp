// Learned skills: when they may be used, and their cooldown.
#include "rules/skill_instance.h"

#include <gtest/gtest.h>

#include "rules/skill_data.h"
#include "support/fake_skill_caster.h"

namespace game {
namespace {

using testing_support::FakeSkillCaster;

// Makes a new skill on each call, so a test can change its copy freely. The id and the icon are
// set because Use passes both to the caster.
std::shared_ptr<SkillData> Skill() {
    auto skill = std::make_shared<SkillData>();
    skill->skillId = SkillId::HPRecovery;
    skill->icon = "icons/heal";
    skill->mpCost = 20;
    skill->cooldown = 10.0f;
    return skill;
}

// The hero starts exactly on every limit: MP 20 for a cost of 20 and both ratios equal to their
// thresholds. Each step then breaks one requirement and restores the one before, so a refusal has
// a single cause.
TEST(SkillInstance, CanUseWhenReadyEveryConditionHoldsAndTheMPSuffices) {
    auto skill = Skill();
    // Each pair is a condition type and its threshold.
    skill->activationConditions = {{ConditionType::HPBelow, 0.5f}, {ConditionType::MPAbove, 0.3f}};
    SkillInstance instance(skill, 1);
    FakeSkillCaster hero;
    hero.currentMP = 20;
    hero.hpRatio = 0.5f;
    hero.mpRatio = 0.3f;
    EXPECT_TRUE(instance.CanUse(hero));

    hero.currentMP = 19;
    EXPECT_FALSE(instance.CanUse(hero)) << "MP below the cost";
    hero.currentMP = 20;
    hero.hpRatio = 0.6f;
    EXPECT_FALSE(instance.CanUse(hero)) << "the first condition fails";
    hero.hpRatio = 0.5f;
    hero.mpRatio = 0.2f;
    EXPECT_FALSE(instance.CanUse(hero)) << "the second condition fails";
    // The ratio is made good again first; otherwise the failed condition would hide the effect of
    // the cooldown.
    hero.mpRatio = 1.0f;
    instance.StartCooldown(1.0f);
    EXPECT_FALSE(instance.CanUse(hero)) << "cooling down";
    EXPECT_FALSE(SkillInstance(nullptr, 1).CanUse(hero)) << "no skill";
}

// 10 % of 155 is 15.5, which rounds to 16. MP 16 is therefore just enough and 15 is not.
TEST(SkillInstance, APercentageCostIsTheHerosOwn) {
    auto skill = Skill();
    skill->mpCostType = MPCostType::PercentageMax;
    skill->mpCost = 10;
    SkillInstance instance(skill, 1);
    FakeSkillCaster hero;
    hero.maxMP = 155;
    hero.currentMP = 16;
    EXPECT_TRUE(instance.CanUse(hero));
    hero.currentMP = 15;
    EXPECT_FALSE(instance.CanUse(hero));
}

TEST(SkillInstance, UseStartsTheReducedCooldownTellsTheCasterAndSpendsNoMP) {
    SkillInstance instance(Skill(), 1);
    FakeSkillCaster caster;
    // The fake caster's stats are optional and start empty, so they must be created before a
    // reduction can be set.
    caster.stats.emplace();
    caster.stats->CooldownReduction = 0.25f;
    // The timer becomes 10 * (1 - 0.25) = 7.5. MP stays at the fake's starting 100 despite the
    // cost of 20.
    instance.Use(caster);
    EXPECT_TRUE(instance.isOnCooldown);
    EXPECT_EQ(instance.cooldownTimer, 7.5f);
    // ASSERT stops the test here on a mismatch, before the next line indexes the list of icons.
    ASSERT_EQ(caster.used, std::vector<SkillId>{SkillId::HPRecovery});
    EXPECT_EQ(caster.usedIcons[0], "icons/heal");
    EXPECT_EQ(caster.currentMP, 100);

    FakeSkillCaster withoutStats;
    SkillInstance other(Skill(), 1);
    other.Use(withoutStats);
    EXPECT_EQ(other.cooldownTimer, 10.0f) << "no stats, no reduction";

    // Without a skill, Use does nothing: no cooldown starts and the caster's list keeps the one
    // entry from the call before.
    SkillInstance empty(nullptr, 1);
    empty.Use(withoutStats);
    EXPECT_FALSE(empty.isOnCooldown);
    EXPECT_EQ(withoutStats.used.size(), 1u);
}

TEST(SkillInstance, CooldownCountsDownToExactlyZero) {
    SkillInstance instance(Skill(), 2);
    EXPECT_FALSE(instance.isOnCooldown);
    instance.UpdateCooldown(1.0f);
    EXPECT_EQ(instance.cooldownTimer, 0.0f) << "nothing while ready";

    // StartCooldown takes the duration as given; the skill's own 10 seconds play no part.
    instance.StartCooldown(1.0f);
    instance.UpdateCooldown(0.25f);
    EXPECT_EQ(instance.cooldownTimer, 0.75f);
    instance.StartCooldown(3.0f);
    EXPECT_EQ(instance.cooldownTimer, 3.0f) << "a new duration replaces the old";
    instance.UpdateCooldown(5.0f);
    EXPECT_EQ(instance.cooldownTimer, 0.0f) << "never negative";
    EXPECT_FALSE(instance.isOnCooldown);

    // The flag and the timer are separate. Even a cooldown of zero sets the flag, and
    // UpdateCooldown has to run once to clear it, though a step of 0 is enough.
    instance.StartCooldown(0.0f);
    EXPECT_TRUE(instance.isOnCooldown) << "until the next update";
    instance.UpdateCooldown(0.0f);
    EXPECT_FALSE(instance.isOnCooldown);
}

}  // namespace
}  // namespace game
