/*
 * Checks how a hero's attributes and combat power follow from class, rarity, element and enhance
 * level. A table of expected results covers levels around the milestones, and separate tests look
 * at the rounding of milestone bonuses and at rarities or classes that have no data. A hero is
 * built from its identity alone and the level is passed to each calculation, so one object can
 * answer for many levels. Only the missing-class test sets up a world, because it has to capture
 * the logged error.
 */
#include "rules/hero_base_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace game {
namespace {

// One expected result: the hero to build, the level to ask for, and both calculated values.
struct LevelRow {
    const char* name;
    HeroClass heroClass;
    HeroRarity rarity;
    ElementType element;
    int level;
    // The five numbers follow the order of the Stats constructor. They are totals at that level,
    // with growth and the milestones reached so far already included.
    Stats expected;
    // The expected values follow 10 x the sum of the attributes + 50 x the level + an element and
    // a rarity term. The mythic Ice mage at level 0 has a sum of 175, so 1750 + 100 + 300 = 2150.
    // At level -3 the level term still counts, which takes off 150 and leaves 2000.
    std::int64_t combatPower;
};

// One hero per rarity, just below and at each of its milestone levels.
const LevelRow kLevelRows[] = {
    {"common warrior, base", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 0, {14, 8, 13, 6, 9}, 500},
    {"common warrior, below 1st", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 2, {15, 8, 14, 6, 9}, 620},
    {"common warrior, 1st", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 3, {17, 9, 16, 6, 10}, 730},
    {"common warrior, below 2nd", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 5, {18, 9, 17, 7, 10}, 860},
    {"common warrior, 2nd", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 6, {22, 10, 21, 7, 11}, 1010},
    {"common warrior, below 3rd", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 8, {23, 10, 21, 7, 11}, 1120},
    {"common warrior, 3rd", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 9, {28, 13, 27, 8, 13}, 1340},
    {"common warrior, 4th", HeroClass::Warrior, HeroRarity::Common, ElementType::None, 10, {37, 16, 35, 9, 15}, 1620},
    {"mythic mage, base", HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, 0, {31, 34, 33, 40, 37}, 2150},
    {"mythic mage, 1st", HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, 1, {31, 34, 35, 45, 40}, 2300},
    {"mythic mage, below 2nd", HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, 3, {32, 35, 36, 48, 42}, 2480},
    {"mythic mage, 2nd", HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, 4, {32, 38, 39, 55, 49}, 2730},
    {"mythic mage, 3rd", HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, 7, {35, 41, 44, 69, 61}, 3250},
    {"mythic mage, 4th", HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, 10, {38, 46, 52, 90, 80}, 3960},
    {"legendary assassin, below 1st", HeroClass::Assassin, HeroRarity::Legendary, ElementType::None, 1, {23, 28, 20, 19, 22}, 1320},
    {"legendary assassin, 1st", HeroClass::Assassin, HeroRarity::Legendary, ElementType::None, 2, {25, 33, 21, 19, 25}, 1480},
    {"legendary assassin, 2nd", HeroClass::Assassin, HeroRarity::Legendary, ElementType::None, 5, {30, 44, 24, 20, 28}, 1860},
    {"legendary assassin, 3rd", HeroClass::Assassin, HeroRarity::Legendary, ElementType::None, 8, {35, 57, 28, 23, 32}, 2300},
    {"legendary assassin, 4th", HeroClass::Assassin, HeroRarity::Legendary, ElementType::None, 10, {44, 74, 32, 25, 37}, 2770},
    {"rare priest, 1st", HeroClass::Priest, HeroRarity::Rare, ElementType::Fire, 3, {12, 13, 18, 17, 26}, 1160},
    {"rare priest, 2nd", HeroClass::Priest, HeroRarity::Rare, ElementType::Fire, 6, {13, 15, 23, 20, 34}, 1500},
    {"rare priest, 3rd", HeroClass::Priest, HeroRarity::Rare, ElementType::Fire, 9, {14, 16, 29, 26, 44}, 1890},
    {"rare priest, 4th", HeroClass::Priest, HeroRarity::Rare, ElementType::Fire, 10, {16, 19, 35, 31, 57}, 2230},
    // Below level 1 only the base attributes count: no growth, no milestones.
    {"negative level", HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, -3, {31, 34, 33, 40, 37}, 2000},
};

// The rows just below a milestone matter as much as those on it, since they catch a bonus that is
// granted one level early. The common warrior's first attribute goes from 15 at level 2 to 17 at
// level 3.
TEST(HeroBaseStats, AttributesAndCombatPowerAtEveryMilestone) {
    for (const LevelRow& row : kLevelRows) {
        SCOPED_TRACE(row.name);
        const HeroBaseStats hero(1, "hero", row.heroClass, row.rarity, row.element);
        EXPECT_EQ(row.expected, hero.CalculateStatsForEnhanceLevel(row.level));
        EXPECT_EQ(row.combatPower, hero.CalculateCombatPower(row.level));
    }
}

TEST(HeroBaseStats, MilestoneBonusesScaleByRarityWithHalvesToEven) {
    // Assassin's class bonuses scaled by 1.5: 1 -> 2, 3 -> 4 (4.5), 5 -> 8 (7.5), 7 -> 10 (10.5).
    const HeroBaseStats legendary(1, "hero", HeroClass::Assassin, HeroRarity::Legendary, ElementType::None);
    // Each entry starts with the required level, followed by the five bonuses in attribute order.
    // Rounding halves upwards would turn the 4 and 10 of the level 8 entry into 5 and 11.
    const std::vector<EnhanceMilestone> expected = {
        {2, 2, 4, 0, 0, 2}, {5, 3, 8, 2, 0, 2}, {8, 4, 10, 3, 2, 3}, {10, 8, 15, 4, 2, 4}};
    EXPECT_EQ(expected, legendary.enhanceMilestones());

    const HeroBaseStats mythic(1, "hero", HeroClass::Mage, HeroRarity::Mythic, ElementType::None);
    // The size is asserted first because indexing a vector past its end is undefined. Index 3
    // below is the fourth milestone.
    ASSERT_EQ(mythic.enhanceMilestones().size(), 4u);
    EXPECT_EQ(mythic.enhanceMilestones()[0].requiredEnhanceLevel(), 1);
    EXPECT_EQ(mythic.enhanceMilestones()[3].bonusINT(), 16);
    EXPECT_EQ(mythic.baseINT(), 40);
    // At level 10 the growth is 10 x 1.35 = 13.5 on a base of 40. With 36 from the four milestones
    // that makes 89.5, which the table above expects as 90.
    EXPECT_FLOAT_EQ(mythic.intPerEnhance(), 1.35f);
}

// An unknown rarity falls back to the common values and does not fail. Comparing levels 0 to 10
// passes the common milestones at 3, 6, 9 and 10, so growth and bonuses are covered as well as the
// base.
TEST(HeroBaseStats, RarityOutsideTheTableTakesCommonValues) {
    const HeroBaseStats other(1, "hero", HeroClass::Warrior, static_cast<HeroRarity>(7), ElementType::None);
    const HeroBaseStats common(1, "hero", HeroClass::Warrior, HeroRarity::Common, ElementType::None);
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(common.CalculateStatsForEnhanceLevel(level), other.CalculateStatsForEnhanceLevel(level));
        EXPECT_EQ(common.CalculateCombatPower(level), other.CalculateCombatPower(level));
    }
    EXPECT_EQ(HeroBaseStats::GetHPMPMultiplier(static_cast<HeroRarity>(7)), 1.0f);
}

TEST(HeroBaseStats, ClassWithoutTemplateLogsAndHasNoAttributes) {
    engine::World world;
    // The scope makes this world the current one, so the error logged while the hero is built
    // reaches the log being watched.
    engine::WorldScope scope(world);
    std::vector<std::string> errors;
    // The sink writes into the vector by reference. The vector is declared first and therefore
    // outlives the sink variable.
    auto sink = world.log().AddSink([&](const engine::LogRecord& record) {
        if (record.level == engine::LogLevel::Error) errors.push_back(record.message);
    });
    // Keeps the expected error out of the test output. The sink must still receive it, as the
    // count below requires.
    world.log().SetConsoleLevel(engine::LogLevel::None);

    const HeroBaseStats hero(42, "Nameless", static_cast<HeroClass>(37), HeroRarity::Mythic, ElementType::Fire);

    // The error has to come from the constructor, since nothing has been calculated yet, and it
    // must appear exactly once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("37"), std::string::npos) << errors[0];
    EXPECT_TRUE(hero.enhanceMilestones().empty());
    // Level 10 is used to show that a class without a template gets no growth and no milestone
    // bonuses either, not just a base of zero.
    EXPECT_EQ(Stats(0, 0, 0, 0, 0), hero.CalculateStatsForEnhanceLevel(10));
    // Element, level and rarity terms only: 100 + 10 x 50 + 300.
    EXPECT_EQ(hero.CalculateCombatPower(10), 900);
}

}  // namespace
}  // namespace game
