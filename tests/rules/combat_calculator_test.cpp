/*
 * Pins the combat formulas down to their rounding by scripting the random draws, so that an attack
 * has one possible result. The resolve tests run whole attacks, which draw for the hit, then the
 * critical, then the damage variance. The damage tables enter later, with the critical already
 * decided, and need only the variance draw. Expected numbers rest on single precision and on
 * halves rounding to the even neighbour, so moving or merging a step can change them.
 */
#include "rules/combat_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "rules/unit_stats.h"

namespace game {
namespace {

using Resist = std::vector<int>;

// The largest float under x, used to place a draw immediately below a threshold.
float Below(float x) { return std::nextafter(x, 0.0f); }

TEST(CombatHitRoll, ChanceIsClampedAndDegenerateSumsTakeTheLowerBound) {
    struct Row {
        float accuracy;
        float evasion;
        float chance;
    };
    // The chance is accuracy / (accuracy + evasion), kept within 0.05 and 0.95: 30 / 40 = 0.75,
    // while 1000 / 1001 is cut to 0.95. NaN compares false with everything, so a plain "sum <= 0"
    // test would not catch the last row.
    const Row rows[] = {
        {1000.0f, 1.0f, 0.95f}, {1.0f, 1000.0f, 0.05f}, {50.0f, 50.0f, 0.5f}, {30.0f, 10.0f, 0.75f},
        // No division when accuracy plus evasion is 0 or less.
        {0.0f, 0.0f, 0.05f}, {-5.0f, 3.0f, 0.05f}, {5.0f, -8.0f, 0.05f}, {NAN, 1.0f, 0.05f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.accuracy << " vs " << row.evasion);
        EXPECT_FLOAT_EQ(row.chance, CombatCalculator::GetHitChance(row.accuracy, row.evasion));
    }
}

TEST(CombatHitRoll, ADrawEqualToTheChanceMisses) {
    engine::Random random;
    // Draws come in pairs, one equal to the chance and one just below it, so a hit needs draw <
    // chance. As a double, 0.05 is slightly smaller than 0.05f; the fifth draw therefore misses
    // only if draw and chance are compared in the same precision.
    random.Script({0.5, Below(0.5f), 0.95, Below(0.95f), 0.05, Below(0.05f)});
    EXPECT_FALSE(CombatCalculator::TryHit(50.0f, 50.0f, random));
    EXPECT_TRUE(CombatCalculator::TryHit(50.0f, 50.0f, random));
    EXPECT_FALSE(CombatCalculator::TryHit(1000.0f, 1.0f, random));  // still misses 5 % of the time
    EXPECT_TRUE(CombatCalculator::TryHit(1000.0f, 1.0f, random));
    EXPECT_FALSE(CombatCalculator::TryHit(0.0f, 0.0f, random));
    EXPECT_TRUE(CombatCalculator::TryHit(0.0f, 0.0f, random));  // still hits 5 % of the time
}

// 50 accuracy against 50 evasion: a hit chance of 0.5.
UnitStats Attacker() {
    // With 100 attack on both sides, the damage in the tests below reads directly as a percentage.
    UnitStats s;
    s.Accuracy = 50.0f;
    s.CriticalChance = 0.25f;
    s.CriticalDamage = 1.5f;
    s.PhysicalAttack = 100;
    s.MagicalAttack = 100;
    return s;
}

UnitStats Defender() {
    UnitStats s;
    s.Evasion = 50.0f;
    // AC 10 is the neutral value that leaves physical damage unchanged. A higher AC means more
    // damage taken, a lower one less.
    s.AC = 10;
    return s;
}

struct ResolveRow {
    const char* name;
    bool physical;
    // Consumed in the order hit, critical, variance. A miss ends the attack after the first draw,
    // so its rows list just one.
    std::vector<double> draws;
    int attackerLevel;
    CombatResult expected;
};

TEST(CombatResolve, ScriptedDrawsDecideHitCriticalAndDamage) {
    const float hitJustBelow = Below(0.5f);
    // Expected results read hit, critical, damage, damage type, physical. Level 25 against 10 adds
    // 25 %, giving 125. The magical critical gives 100 x 1.5 x 0.8 = 120, and its chance is 0.25 /
    // 2 = 0.125.
    const ResolveRow rows[] = {
        {"physical miss on a draw equal to the chance", true, {0.5}, 10, CombatResult::Miss()},
        {"physical hit, critical draw equal to the chance", true, {hitJustBelow, 0.25, 1.0}, 10,
         {true, false, 100, DamageType::Normal, true}},
        {"physical critical", true, {0.0, Below(0.25f), 1.0}, 10, {true, true, 150, DamageType::Normal, true}},
        {"physical, 15 levels above", true, {0.0, 0.9, 1.0}, 25, {true, false, 125, DamageType::Normal, true}},
        {"magical miss", false, {0.75}, 10, CombatResult::Miss()},
        // The magical critical chance is half the attacker's.
        {"magical, critical draw at half the chance", false, {0.0, 0.125, 1.0}, 10,
         {true, false, 100, DamageType::Normal, false}},
        {"magical critical", false, {0.0, Below(0.125f), 1.0}, 10, {true, true, 120, DamageType::Normal, false}},
    };
    for (const ResolveRow& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Random random;
        random.Script(row.draws);
        const CombatResult result =
            row.physical ? CombatCalculator::ResolvePhysicalAttack(Attacker(), Defender(), row.attackerLevel, 10, random)
                         : CombatCalculator::ResolveMagicalAttack(Attacker(), Defender(), row.attackerLevel, 10, random);
        EXPECT_EQ(row.expected, result);
        // A leftover draw would mean that a roll was skipped, which the damage alone might not
        // reveal.
        EXPECT_EQ(random.ScriptRemaining(), 0u) << "every scripted draw is used, and no more";
    }
}

TEST(CombatResolve, FormWithoutElementUsesTheAttackersElement) {
    UnitStats attacker = Attacker();
    attacker.MainElement = ElementType::Fire;
    UnitStats defender = Defender();
    defender.MainElement = ElementType::Ice;

    engine::Random random;
    // Two attacks of three draws each: a sure hit, a critical draw of 0.9 that fails against 0.25,
    // and a variance of 1.
    random.Script({0.0, 0.9, 1.0, 0.0, 0.9, 1.0});
    EXPECT_EQ(CombatCalculator::ResolvePhysicalAttack(attacker, defender, 10, 10, random).Damage, 130);
    // An explicit None is taken as it stands and does not fall back to the attacker's Fire, so the
    // 1.3 for fire on ice is lost and the damage returns to 100.
    EXPECT_EQ(CombatCalculator::ResolvePhysicalAttack(attacker, defender, 10, 10, ElementType::None, random).Damage,
              100);
}

struct PhysicalRow {
    const char* name;
    int baseAttack;
    int damageBonus;
    int ac;
    bool critical;
    float criticalDamage;
    // The share of AC that is taken away, whatever its sign. It lowers damage when AC is high and
    // raises it when AC is negative.
    float penetration;
    float reduction;
    ElementType attack;
    ElementType defender;
    // Indexed by element in the order None, Fire, Ice, Lightning, Chaos, so {0, 10, 0, 0, 0} is 10
    // fire resistance.
    Resist resist;
    float variance;
    int expected;
};

// The rows fit a defence factor of 1 + (AC - 10) / 100, not below 0.05. AC 30 with 0.5 penetration
// becomes 15 and gives 1.05, so 105; AC -50 becomes -25 and gives 0.65, so 65. Fire on ice with 10
// resistance is 100 x 1.3 x 0.9 = 117. In the last row R(0.05 x 3) is 0, and the minimum of 1
// takes over.
const PhysicalRow kPhysicalRows[] = {
    {"neutral AC, lowest variance", 20, 0, 10, false, 1.5f, 0.0f, 0.0f, ElementType::None, ElementType::None,
     {0, 0, 0, 0, 0}, 0.9f, 18},
    {"neutral AC, highest variance", 20, 0, 10, false, 1.5f, 0.0f, 0.0f, ElementType::None, ElementType::None,
     {0, 0, 0, 0, 0}, 1.1f, 22},
    {"very low AC: defence factor floored at 0.05", 20, 0, -100, false, 1.5f, 0.0f, 0.0f, ElementType::None,
     ElementType::None, {0, 0, 0, 0, 0}, 1.0f, 1},
    {"penetration scales a high AC toward 0", 100, 0, 30, false, 1.5f, 0.5f, 0.0f, ElementType::None,
     ElementType::None, {0, 0, 0, 0, 0}, 1.0f, 105},
    {"penetration scales a negative AC toward 0", 100, 0, -50, false, 1.5f, 0.5f, 0.0f, ElementType::None,
     ElementType::None, {0, 0, 0, 0, 0}, 1.0f, 65},
    // R(2 x 1.3) = 3, then R(0.9 x 3) = 3; one rounding of 2 x 1.3 x 0.9 would give 2.
    {"critical rounds before the reduction", 2, 0, 10, true, 1.3f, 0.0f, 0.1f, ElementType::None,
     ElementType::None, {0, 0, 0, 0, 0}, 1.0f, 3},
    {"fire on ice with 10 fire resistance", 100, 0, 10, false, 1.5f, 0.0f, 0.0f, ElementType::Fire,
     ElementType::Ice, {0, 10, 0, 0, 0}, 1.0f, 117},
    {"resistance of 100 leaves 5 %", 100, 0, 10, false, 1.5f, 0.0f, 0.0f, ElementType::Fire, ElementType::None,
     {0, 100, 0, 0, 0}, 1.0f, 5},
    {"negative resistance never raises damage", 100, 0, 10, false, 1.5f, 0.0f, 0.0f, ElementType::Ice,
     ElementType::None, {0, 0, -50, 0, 0}, 1.0f, 100},
    {"chaos attacker against chaos", 100, 0, 10, false, 1.5f, 0.0f, 0.0f, ElementType::Chaos, ElementType::Chaos,
     {0, 0, 0, 0, 0}, 1.0f, 120},
    {"empty resistance copy skips the resistance step", 100, 0, 10, false, 1.5f, 0.0f, 0.0f, ElementType::Fire,
     ElementType::Ice, {}, 1.0f, 130},
    {"attack element outside the five is neutral", 100, 0, 10, false, 1.5f, 0.0f, 0.0f,
     static_cast<ElementType>(7), ElementType::Fire, {0, 50, 50, 50, 50}, 1.0f, 100},
    // The floor is 5 % of base attack plus damage bonus: R(0.05 x 40) = 2, not R(0.05 x 10).
    {"floor counts the damage bonus", 10, 30, -100, false, 1.5f, 0.0f, 0.9f, ElementType::None, ElementType::None,
     {0, 0, 0, 0, 0}, 1.0f, 2},
    {"floor is at least 1", 3, 0, -100, false, 1.5f, 0.0f, 0.9f, ElementType::None, ElementType::None,
     {0, 0, 0, 0, 0}, 1.0f, 1},
};

TEST(CombatDamage, PhysicalPipelineInOrder) {
    for (const PhysicalRow& row : kPhysicalRows) {
        SCOPED_TRACE(row.name);
        engine::Random random;
        // The critical arrives as an argument, so the variance is the only draw this stage may
        // take.
        random.Script({row.variance});
        EXPECT_EQ(row.expected, CombatCalculator::CalculatePhysicalDamage(
                                    row.baseAttack, row.damageBonus, row.ac, row.critical, row.criticalDamage,
                                    row.penetration, row.reduction, row.attack, row.defender, row.resist, random));
        EXPECT_EQ(random.ScriptRemaining(), 0u);
    }
}

struct MagicalRow {
    const char* name;
    int magicAttack;
    // Works as a percentage like a resistance: 10 multiplies the damage by 0.9.
    int mr;
    bool critical;
    float criticalDamage;
    ElementType attack;
    ElementType defender;
    Resist resist;
    int expected;
};

// Resistance and MR each give a factor of 1 - value / 100, kept between 0.05 and 1, so MR 120
// still lets 5 through and MR -20 adds nothing. With both at 100, 40 x 0.05 x 0.05 = 0.1 rounds to
// 0, and the floor R(0.05 x 40) = 2 applies.
const MagicalRow kMagicalRows[] = {
    {"a magical critical deals 80 % of the multiplier", 100, 0, true, 1.5f, ElementType::None, ElementType::None,
     {0, 0, 0, 0, 0}, 120},
    // R(5 x 1.3) = 6, then R(6 x 1.5 x 0.8) = 7; the critical first would give 8.
    {"critical after the element multiplier", 5, 0, true, 1.5f, ElementType::Fire, ElementType::Ice,
     {0, 0, 0, 0, 0}, 7},
    // 0.9 x 0.9 = 0.81 -> R(12.15) = 12; rounding after each factor would give 13.
    {"resistance and MR multiply before one rounding", 15, 10, false, 1.5f, ElementType::Fire, ElementType::None,
     {0, 10, 0, 0, 0}, 12},
    {"MR above 100 leaves 5 %", 100, 120, false, 1.5f, ElementType::None, ElementType::None, {0, 0, 0, 0, 0}, 5},
    {"negative MR never raises damage", 100, -20, false, 1.5f, ElementType::None, ElementType::None,
     {0, 0, 0, 0, 0}, 100},
    {"floor of 5 % of magic attack", 40, 100, false, 1.5f, ElementType::Fire, ElementType::None,
     {0, 100, 0, 0, 0}, 2},
    {"lightning on fire", 100, 0, false, 1.5f, ElementType::Lightning, ElementType::Fire, {0, 0, 0, 0, 0}, 130},
};

TEST(CombatDamage, MagicalPipelineInOrder) {
    for (const MagicalRow& row : kMagicalRows) {
        SCOPED_TRACE(row.name);
        engine::Random random;
        random.Script({1.0});
        EXPECT_EQ(row.expected,
                  CombatCalculator::CalculateMagicalDamage(row.magicAttack, row.mr, row.critical, row.criticalDamage,
                                                           row.attack, row.defender, row.resist, random));
        EXPECT_EQ(random.ScriptRemaining(), 0u);
    }
}

TEST(CombatDamage, LevelDifferenceInSinglePrecision) {
    struct Row {
        int diff;
        int damage;
        int expected;
    };
    // The factor moves by 2 % a level up to a gap of 10, then by 1 % up to 20, and stays at 30 %
    // beyond: 11 gives 121 and 21 gives 130. Damage 5 tells gaps 20 and 21 apart: 5 x 1.3 = 6.5
    // rounds to the even 6, so the 7 at gap 20 needs a factor slightly above 1.3.
    const Row rows[] = {
        {0, 100, 100},  {10, 100, 120}, {-10, 100, 80}, {11, 100, 121}, {-11, 100, 79},  {15, 100, 125},
        {-15, 100, 75}, {20, 100, 130}, {-20, 100, 70}, {21, 100, 130}, {-21, 100, 70},  {40, 100, 130},
        {-40, 100, 70},
        // Single precision: 1.06 is just below itself, so 75 x 1.06 = 79.49999 -> 79, and so on.
        {3, 75, 79},    {-9, 125, 102}, {20, 5, 7},     {21, 5, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "diff " << row.diff << " damage " << row.damage);
        // A positive difference puts the attacker above the defender.
        EXPECT_EQ(row.expected, CombatCalculator::ApplyLevelDifference(row.damage, 30 + row.diff, 30));
    }
}

TEST(CombatRewards, ExperienceByLevelGap) {
    struct Row {
        int monsterLevel;
        int playerLevel;
        std::int64_t baseExp;
        std::int64_t expected;
    };
    // A gap of up to 5 levels either way pays in full; each further level takes 10 %, down to a
    // tenth of the base. Level 4 against 10 is a gap of 6, so 90. The last base does not fit in 32
    // bits and has no exact float, yet must come back unchanged.
    const Row rows[] = {
        {15, 10, 200, 200},        {4, 10, 100, 90},  {30, 10, 100, 10}, {90, 10, 100, 10},
        {22, 10, 5, 2},  // 1 - 7 x 0.1 in single precision is 0.3000000119: 1.5000001 -> 2
        {10, 10, 1000000000000, 1000000000000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.monsterLevel << " vs " << row.playerLevel);
        EXPECT_EQ(row.expected, CombatCalculator::CalculateExpReward(row.monsterLevel, row.playerLevel, row.baseExp));
    }
}

TEST(CombatRewards, GoldDropDrawsAnIntegerFromFiveToFourteen) {
    engine::Random scripted;
    // The drop is level x draw x the second argument, rounded once: 50 x 11 x 0.15 = 82.5, and the
    // half goes to the even 82.
    scripted.Script({11, 5, 14});
    EXPECT_EQ(CombatCalculator::CalculateGoldDrop(50, 0.15f, scripted), 82);  // 82.5 -> 82
    EXPECT_EQ(CombatCalculator::CalculateGoldDrop(10, 1.0f, scripted), 50);
    EXPECT_EQ(CombatCalculator::CalculateGoldDrop(10, 1.0f, scripted), 140);

    engine::Random random(99);
    std::set<int> seen;
    // With level 1 and a factor of 1 the drop is the draw itself. Over 2000 draws each of the ten
    // values is due about 200 times, so both ends must appear and nothing outside them may.
    for (int i = 0; i < 2000; ++i) seen.insert(CombatCalculator::CalculateGoldDrop(1, 1.0f, random));
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(CombatRewards, DerivedNumbers) {
    EXPECT_EQ(CombatCalculator::CalculateEffectiveLevel(10, 999), 10);
    EXPECT_EQ(CombatCalculator::CalculateEffectiveLevel(3, 2500), 5);
    // The second argument adds one level per full 1000 and truncates toward zero: -1500 takes away
    // 1, where rounding down would take 2.
    EXPECT_EQ(CombatCalculator::CalculateEffectiveLevel(0, -1500), -1);
    EXPECT_FLOAT_EQ(CombatCalculator::CalculateAttackCooldown(1.0f, 1.25f), 0.8f);
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(CombatCalculator::CalculateHPRegen(2.5f), 2);
    EXPECT_EQ(CombatCalculator::CalculateHPRegen(3.5f), 4);
    EXPECT_EQ(CombatCalculator::CalculateMPRegen(-0.5f), 0);
    EXPECT_EQ(CombatCalculator::CalculateMPRegen(2.6f), 3);
}

TEST(CombatResultFactories, SetTheirFields) {
    const CombatResult physical = CombatResult::Physical(40, true, true, nullptr);
    // The factory supplies what the caller does not pass: a hit, the Normal damage type and, for a
    // physical result, no element.
    EXPECT_EQ(physical, CombatResult(true, true, 40, DamageType::Normal, true, ElementType::None, true));
    const CombatResult magical = CombatResult::Magical(25, ElementType::Ice, false, false, nullptr);
    EXPECT_EQ(magical, CombatResult(true, false, 25, DamageType::Normal, false, ElementType::Ice, false));
    const CombatResult miss = CombatResult::Miss();
    EXPECT_FALSE(miss.IsHit);
    EXPECT_EQ(miss.Damage, 0);
    // A magical miss equals this same result, so IsPhysical says nothing about the attack unless
    // IsHit is true.
    EXPECT_TRUE(miss.IsPhysical);
    EXPECT_EQ(miss.ElementType, ElementType::None);
}

}  // namespace
}  // namespace game
