// Animation names by motion index and the validation of motion counts.
#include "rules/hero_motion_config.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(HeroMotionConfig, NamesPerMotionAndIndexZeroForAnyOther) {
    // Indices count from 0 and names from 1, so index 1 gives "Attack2". With two attacks, both 5
    // and -1 are out of range and fall back to motion 0.
    const HeroMotionConfig config(2, 3);
    EXPECT_EQ(config.AttackAnimationNames(), (std::vector<std::string>{"Attack1", "Attack2"}));
    EXPECT_EQ(config.SkillAnimationNames(), (std::vector<std::string>{"Skill1", "Skill2", "Skill3"}));
    EXPECT_EQ(config.GetAttackAnimation(1), "Attack2");
    EXPECT_EQ(config.GetAttackAnimation(5), "Attack1");
    EXPECT_EQ(config.GetAttackAnimation(-1), "Attack1");
    EXPECT_EQ(config.GetSkillAnimation(2), "Skill3");

    const HeroMotionConfig single;
    EXPECT_EQ(single.attackMotionCount, 1);
    EXPECT_EQ(single.GetSkillAnimation(0), "Skill1");
    // The constructor raises counts below 1, here 0 and -2, so each kind keeps at least one
    // motion.
    const HeroMotionConfig clamped(0, -2);
    EXPECT_EQ(clamped.attackMotionCount, 1);
    EXPECT_EQ(clamped.skillMotionCount, 1);
}

TEST(HeroMotionConfig, ValidateRaisesCountsOfZeroAndRebuildsTheNames) {
    HeroMotionConfig config(2, 2);
    // The counts are public fields, and writing one directly bypasses the constructor's lower
    // limit until Validate is called.
    config.attackMotionCount = 0;
    EXPECT_EQ(config.GetAttackAnimation(0), "Attack1") << "a count of 0 still names motion 0";
    config.Validate();
    EXPECT_EQ(config.attackMotionCount, 1);
    EXPECT_EQ(config.AttackAnimationNames(), std::vector<std::string>{"Attack1"});

    // Index 3 is already named correctly before Validate, so the getter cannot depend on the
    // rebuilt list.
    config.skillMotionCount = 4;
    EXPECT_EQ(config.GetSkillAnimation(3), "Skill4") << "a raised count before the rebuild";
    config.Validate();
    EXPECT_EQ(config.SkillAnimationNames().size(), 4u);
}

}  // namespace
}  // namespace game
