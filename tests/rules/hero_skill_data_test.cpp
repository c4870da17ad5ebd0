// Learnable-skill tables: lookup by skill, the caller's copy of the list, upgrade rates.
#include "rules/hero_skill_data.h"

#include <gtest/gtest.h>

#include "rules/skill_data.h"

namespace game {
namespace {

// A null skill is allowed and stands for an entry without one. The cost also serves the tests as a
// label to tell entries apart.
std::shared_ptr<LearnableSkill> Entry(std::shared_ptr<const SkillData> skill, int goldCost) {
    auto entry = std::make_shared<LearnableSkill>();
    entry->skillData = std::move(skill);
    entry->goldCost = goldCost;
    return entry;
}

TEST(LearnableSkill, UpgradeRateFallsPerLevelDownToTheFloor) {
    // The rate drops by 5 a level: 100 - 10 x 5 = 50. Level 14 reaches the floor of 30 exactly,
    // and level 20 would be 0 without it.
    const LearnableSkill entry;
    EXPECT_EQ(entry.GetUpgradeSuccessRate(0), 100.0f);
    EXPECT_EQ(entry.GetUpgradeSuccessRate(10), 50.0f);
    EXPECT_EQ(entry.GetUpgradeSuccessRate(14), 30.0f);
    EXPECT_EQ(entry.GetUpgradeSuccessRate(20), 30.0f);
}

TEST(HeroSkillData, TheFirstEntryWithTheSkillIsFoundAndEntriesWithoutASkillSkipped) {
    auto strike = std::make_shared<SkillData>();
    strike->skillId = SkillId::Strike;
    HeroSkillData table;
    // The entry without a skill comes first, so the search must step over a null pointer before it
    // reaches the match with cost 2.
    table.learnableSkills = {Entry(nullptr, 1), Entry(strike, 2), Entry(strike, 3)};
    ASSERT_NE(table.GetLearnableSkill(SkillId::Strike), nullptr);
    EXPECT_EQ(table.GetLearnableSkill(SkillId::Strike)->goldCost, 2);
    EXPECT_EQ(table.GetLearnableSkill(SkillId::HPRecovery), nullptr) << "the entry without a skill is not HPRecovery";
}

TEST(HeroSkillData, TheListHandedOutIsTheCallersWithSharedEntries) {
    HeroSkillData table;
    table.learnableSkills = {Entry(nullptr, 1), Entry(nullptr, 2)};
    // Only the vector is copied. Removing an element leaves the table alone, but a change made
    // through a copied pointer would reach the table's entry.
    auto copy = table.GetAllLearnableSkills();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0], table.learnableSkills[0]);
    copy.pop_back();
    EXPECT_EQ(table.learnableSkills.size(), 2u);
}

}  // namespace
}  // namespace game
