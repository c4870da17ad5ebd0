/*
 * Checks how combat stats are built for heroes and monsters and then changed by equipment. The
 * hero and monster cases run tables of inputs through one Apply call and compare the whole result
 * with ExpectStats, while smaller cases pin truncation, clamping, recomputing and values outside
 * the class tables. The equipment cases start from NeutralWarrior, because ApplySpecialStats adds
 * to a record that ApplyHeroStats has already filled. Expected numbers are written out by hand, so
 * a change of rounding or of the order of steps shows up as a wrong literal.
 */
#include "rules/unit_stats.h"

#include <gtest/gtest.h>

#include "rules/equipment_special_stats.h"
#include "rules/stats.h"

namespace game {
namespace {

// Whole numbers must match exactly; fractional values to the float's precision (the reference
// vectors pin their exact bits).
void ExpectStats(const UnitStats& want, const UnitStats& got) {
    // The EXPECT macros do not stop at a failure, so one run reports every field that differs.
    // Failures point into this helper, which is why the table tests set a trace with the row's
    // name first. A field added to UnitStats needs its own line here, or the tables will pass
    // without looking at it.
    EXPECT_EQ(want.MaxHP, got.MaxHP);
    EXPECT_EQ(want.MaxMP, got.MaxMP);
    EXPECT_EQ(want.PhysicalAttack, got.PhysicalAttack);
    EXPECT_EQ(want.MagicalAttack, got.MagicalAttack);
    EXPECT_EQ(want.AC, got.AC);
    EXPECT_EQ(want.MR, got.MR);
    EXPECT_EQ(want.HitBonus, got.HitBonus);
    EXPECT_EQ(want.DamageBonus, got.DamageBonus);
    // The wanted values are decimal literals while the results come from several float steps, so
    // they may differ in the last bits; EXPECT_FLOAT_EQ allows four units in the last place.
    EXPECT_FLOAT_EQ(want.HPRegen, got.HPRegen);
    EXPECT_FLOAT_EQ(want.MPRegen, got.MPRegen);
    EXPECT_FLOAT_EQ(want.MoveSpeed, got.MoveSpeed);
    EXPECT_FLOAT_EQ(want.CriticalChance, got.CriticalChance);
    EXPECT_FLOAT_EQ(want.CriticalDamage, got.CriticalDamage);
    EXPECT_FLOAT_EQ(want.AttackSpeed, got.AttackSpeed);
    EXPECT_FLOAT_EQ(want.Evasion, got.Evasion);
    EXPECT_FLOAT_EQ(want.Accuracy, got.Accuracy);
    EXPECT_FLOAT_EQ(want.PenetrationRate, got.PenetrationRate);
    EXPECT_FLOAT_EQ(want.DamageReduction, got.DamageReduction);
    EXPECT_EQ(want.MainElement, got.MainElement);
    EXPECT_EQ(want.ElementalResist, got.ElementalResist);
    EXPECT_FLOAT_EQ(want.CooldownReduction, got.CooldownReduction);
}

// One call of ApplyHeroStats and the record it must leave. A field that a row leaves out of its
// designated initialiser takes UnitStats's own default and is still compared, so leaving one out
// is also an expectation.
struct HeroRow {
    const char* name;
    Stats stats;
    HeroClass heroClass;
    HeroRarity rarity;
    ElementType element;
    int enhanceLevel;
    // Nonzero in one row only, where 77 goes in and must come out again: a class outside the
    // tables leaves the field as it was instead of clearing it.
    int priorDamageBonus;  // what the record held before
    UnitStats expected;
};

// Rounding after each multiplier is visible in most of the expected totals. Legendary MP for an
// assassin goes 35 x 1.25 = 43.75 -> 44, then 44 x 1.3 = 57.2 -> 57; mythic HP for a mage goes 100
// x 1.4 = 140, then 140 x 1.5 = 210. In every row Accuracy is 35 + 1.5 x HitBonus, so a hit bonus
// of 3 gives 39.5. ElementalResist is indexed by ElementType, with Fire at 1 and Ice at 2, and
// only the hero's own entry is filled.
const HeroRow kHeroRows[] = {
    {"neutral warrior", {}, HeroClass::Warrior, HeroRarity::Common, ElementType::None, 0, 0,
     {.MaxHP = 180, .MaxMP = 21, .PhysicalAttack = 12, .MagicalAttack = 5, .AC = 10, .HitBonus = 1,
      .HPRegen = 3.0f, .MPRegen = 2.0f, .MoveSpeed = 5.0f, .CriticalChance = 0.03f, .CriticalDamage = 1.01f,
      .AttackSpeed = 1.0f, .Evasion = 5.0f, .Accuracy = 36.5f, .PenetrationRate = 0.05f}},
    // The WIS term of MP is R(-0.5) = 0; AC is 10 - (-2 / 3) with truncation = 10.
    {"warrior below neutral", {14, 8, 13, 6, 9}, HeroClass::Warrior, HeroRarity::Common, ElementType::None, 0, 0,
     {.MaxHP = 201, .MaxMP = 17, .PhysicalAttack = 19, .MagicalAttack = 3, .AC = 10, .HitBonus = 1,
      .DamageBonus = 1, .HPRegen = 3.45f, .MPRegen = 1.9f, .MoveSpeed = 4.98f, .CriticalChance = 0.028f,
      .CriticalDamage = 1.022f, .AttackSpeed = 0.9975f, .Evasion = 4.6f, .Accuracy = 36.5f,
      .PenetrationRate = 0.054f, .DamageReduction = 0.0045f, .CooldownReduction = -0.002f}},
    // Two multipliers, each rounded: HP 105 -> 116 (115.5 to even) -> 128 (one 1.21 would give 127);
    // MP 35 -> 38 (38.5 to even) -> 42.
    {"rare assassin", {10, 10, 5, 10, 10}, HeroClass::Assassin, HeroRarity::Rare, ElementType::None, 0, 0,
     {.MaxHP = 128, .MaxMP = 42, .PhysicalAttack = 9, .MagicalAttack = 6, .AC = 10, .HitBonus = 3,
      .HPRegen = 2.25f, .MPRegen = 2.0f, .MoveSpeed = 6.5f, .CriticalChance = 0.13f, .CriticalDamage = 1.31f,
      .AttackSpeed = 1.23f, .Evasion = 10.0f, .Accuracy = 39.5f, .PenetrationRate = 0.1f,
      .DamageReduction = -0.0075f}},
    // HP 130 -> 162 (162.5 to even) -> 211; the element's own resistance gets the rarity's 6.
    {"legendary fire assassin", {}, HeroClass::Assassin, HeroRarity::Legendary, ElementType::Fire, 0, 0,
     {.MaxHP = 211, .MaxMP = 57, .PhysicalAttack = 10, .MagicalAttack = 6, .AC = 10, .HitBonus = 3,
      .HPRegen = 3.0f, .MPRegen = 2.0f, .MoveSpeed = 6.5f, .CriticalChance = 0.13f, .CriticalDamage = 1.31f,
      .AttackSpeed = 1.26f, .Evasion = 10.0f, .Accuracy = 39.5f, .PenetrationRate = 0.1f,
      .MainElement = ElementType::Fire, .ElementalResist = {0, 6, 0, 0, 0}}},
    // MP 105 + R(5) + R(2.5) = 112.
    {"mage just above neutral", {10, 10, 10, 11, 11}, HeroClass::Mage, HeroRarity::Common, ElementType::None, 0, 0,
     {.MaxHP = 100, .MaxMP = 112, .PhysicalAttack = 3, .MagicalAttack = 12, .AC = 10, .MR = 1, .HitBonus = 2,
      .HPRegen = 3.0f, .MPRegen = 2.1f, .MoveSpeed = 4.8f, .CriticalChance = 0.03f, .CriticalDamage = 1.01f,
      .AttackSpeed = 1.0f, .Evasion = 5.0f, .Accuracy = 38.0f, .PenetrationRate = 0.0815f,
      .CooldownReduction = 0.002f}},
    // Sturdy group, all four bonuses; HP 170 -> 212 (212.5 to even) -> 276 -> x1.25 at 10 = 345.
    {"legendary paladin at 10", {}, HeroClass::Paladin, HeroRarity::Legendary, ElementType::None, 10, 0,
     {.MaxHP = 345, .MaxMP = 91, .PhysicalAttack = 12, .MagicalAttack = 10, .AC = 7, .HitBonus = 1,
      .HPRegen = 11.0f, .MPRegen = 2.0f, .MoveSpeed = 5.0f, .CriticalChance = 0.03f, .CriticalDamage = 1.01f,
      .AttackSpeed = 1.06f, .Evasion = 5.0f, .Accuracy = 36.5f, .DamageReduction = 0.05f}},
    // Arcane group up to its third bonus (MR +30 only at 10); MP 147 x 1.5 = 220.5 -> 220.
    {"mythic ice mage at 7", {}, HeroClass::Mage, HeroRarity::Mythic, ElementType::Ice, 7, 0,
     {.MaxHP = 210, .MaxMP = 220, .PhysicalAttack = 4, .MagicalAttack = 16, .AC = 10, .HitBonus = 2,
      .HPRegen = 3.0f, .MPRegen = 9.0f, .MoveSpeed = 4.8f, .CriticalChance = 0.03f, .CriticalDamage = 1.01f,
      .AttackSpeed = 1.1f, .Evasion = 5.0f, .Accuracy = 38.0f, .PenetrationRate = 0.08f,
      .MainElement = ElementType::Ice, .ElementalResist = {0, 0, 10, 0, 0}, .CooldownReduction = 0.1f}},
    // Agile group, first bonus only; a Common element gets no resistance.
    {"common lightning hunter at 3", {}, HeroClass::Hunter, HeroRarity::Common, ElementType::Lightning, 3, 0,
     {.MaxHP = 150, .MaxMP = 35, .PhysicalAttack = 9, .MagicalAttack = 5, .AC = 10, .HitBonus = 3,
      .HPRegen = 3.0f, .MPRegen = 2.0f, .MoveSpeed = 6.0f, .CriticalChance = 0.09f, .CriticalDamage = 1.11f,
      .AttackSpeed = 1.1f, .Evasion = 7.0f, .Accuracy = 39.5f, .MainElement = ElementType::Lightning}},
    // Agile group, all four bonuses; MP 49 x 1.5 = 73.5 -> 74.
    {"mythic assassin at 10", {}, HeroClass::Assassin, HeroRarity::Mythic, ElementType::None, 10, 0,
     {.MaxHP = 273, .MaxMP = 74, .PhysicalAttack = 11, .MagicalAttack = 7, .AC = 10, .HitBonus = 3,
      .HPRegen = 3.0f, .MPRegen = 2.0f, .MoveSpeed = 6.5f, .CriticalChance = 0.155f, .CriticalDamage = 1.46f,
      .AttackSpeed = 1.4f, .Evasion = 10.0f, .Accuracy = 39.5f, .PenetrationRate = 0.25f}},
    // Every table's last column; DamageBonus keeps what the record held; no group bonus.
    {"class and rarity outside the tables", {15, 10, 10, 5, 10}, static_cast<HeroClass>(37),
     static_cast<HeroRarity>(9), ElementType::Chaos, 10, 77,
     {.MaxHP = 130, .MaxMP = 30, .PhysicalAttack = 14, .MagicalAttack = 2, .AC = 10, .DamageBonus = 77,
      .HPRegen = 3.0f, .MPRegen = 2.0f, .MoveSpeed = 5.0f, .CriticalChance = 0.03f, .CriticalDamage = 1.025f,
      .AttackSpeed = 1.0f, .Evasion = 5.0f, .Accuracy = 35.0f, .MainElement = ElementType::Chaos}},
};

TEST(UnitStatsHero, TableOfClassesRaritiesElementsAndLevels) {
    for (const HeroRow& row : kHeroRows) {
        SCOPED_TRACE(row.name);
        UnitStats stats;
        // Has to be set before the call, since the row outside the tables checks that
        // ApplyHeroStats keeps it.
        stats.DamageBonus = row.priorDamageBonus;
        stats.ApplyHeroStats(row.stats, row.heroClass, row.rarity, row.element, row.enhanceLevel);
        ExpectStats(row.expected, stats);
    }
}

// Armour class is 10 - (DEX - 10) / 3 in integer division, which cuts toward zero on both sides of
// 10. From level 1 on the result is held between -200 and 50; at level 0 it is left as computed.
TEST(UnitStatsHero, ArmourClassTruncatesAndIsClampedOnlyFromLevelOne) {
    struct Row {
        int dex;
        int level;
        int ac;
    };
    // DEX 8 gives -2 / 3 = 0 and stays at 10, where rounding down would give 11; DEX 7 gives -3 /
    // 3 = -1 and so 11. DEX 700 gives 690 / 3 = 230 and -220, which level 1 raises to -200. DEX
    // -170 gives -180 / 3 = -60 and 70, which level 1 lowers to 50.
    const Row rows[] = {{7, 0, 11}, {8, 0, 10}, {12, 0, 10}, {13, 0, 9}, {4, 0, 12},
                        {700, 0, -220}, {700, 1, -200}, {-170, 0, 70}, {-170, 1, 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "DEX " << row.dex << " level " << row.level);
        UnitStats stats;
        // This overload takes no element; the level follows the rarity directly.
        stats.ApplyHeroStats(Stats(10, row.dex, 10, 10, 10), HeroClass::Warrior, HeroRarity::Common, row.level);
        EXPECT_EQ(row.ac, stats.AC);
    }
}

// Applying the same inputs to a record that is already filled must change nothing. A step that
// added to the old value instead of assigning a new one, such as a level bonus or the rarity's
// resistance, would make the second record differ.
TEST(UnitStatsHero, RecomputingRebuildsEveryField) {
    UnitStats once;
    once.ApplyHeroStats(Stats(20, 12, 15, 30, 25), HeroClass::Necro, HeroRarity::Mythic, ElementType::Fire, 8);
    UnitStats twice = once;
    twice.ApplyHeroStats(Stats(20, 12, 15, 30, 25), HeroClass::Necro, HeroRarity::Mythic, ElementType::Fire, 8);
    // Compares whole records with UnitStats's own operator. No tolerance is needed, because both
    // sides come from the same calculation on the same inputs.
    EXPECT_EQ(once, twice);

    // A change of element clears the old element's resistance.
    twice.ApplyHeroStats(Stats(20, 12, 15, 30, 25), HeroClass::Necro, HeroRarity::Mythic, 8);
    // The overload without an element has to reset this field too, otherwise the hero would still
    // count as Fire after the recompute.
    EXPECT_EQ(twice.MainElement, ElementType::None);
    EXPECT_EQ(twice.ElementalResist, (std::array<int, kElementCount>{}));
}

// A class value below or above the table falls back to its last column, 130 HP and a speed of 5,
// the same figures the hero table expects for class 37. A lookup therefore has to guard both ends
// before it indexes.
TEST(UnitStatsHero, ClassTables) {
    EXPECT_EQ(UnitStats::GetBaseHP(HeroClass::Barbarian), 210);
    EXPECT_FLOAT_EQ(UnitStats::GetBaseMoveSpeed(HeroClass::Assassin), 6.5f);
    EXPECT_EQ(UnitStats::GetBaseHP(static_cast<HeroClass>(-1)), 130);
    EXPECT_FLOAT_EQ(UnitStats::GetBaseMoveSpeed(static_cast<HeroClass>(9)), 5.0f);
}

// The rows follow straight lines in the level: HP 100 + 50 x level, physical attack 10 + 5 x
// level, magical attack 8 + 4 x level, Accuracy 30 + 1.2 x level. Level 7 thus gives 450, 45, 36
// and 38.4. A negative level is not clamped, so -7 gives -250 HP. The element's own resistance is
// 10 + level / 2, which is 11 at level 2 and 10 - 3 = 7 at level -7. An element outside the five
// is stored as MainElement but fills no resistance entry.
TEST(UnitStatsMonster, TableOfLevelsAndElements) {
    struct Row {
        const char* name;
        int level;
        ElementType element;
        UnitStats expected;
    };
    // CooldownReduction is the one field a monster keeps; every row starts from 0.3.
    const Row rows[] = {
        {"level 7", 7, ElementType::None,
         {.MaxHP = 450, .PhysicalAttack = 45, .MagicalAttack = 36, .AC = 9, .MR = 14, .HitBonus = 7,
          .DamageBonus = 3, .HPRegen = 9.0f, .MoveSpeed = 3.5f, .CriticalChance = 0.05f, .CriticalDamage = 1.01f,
          .AttackSpeed = 1.0f, .Evasion = 8.5f, .Accuracy = 38.4f, .CooldownReduction = 0.3f}},
        {"level 2 of fire", 2, ElementType::Fire,
         {.MaxHP = 200, .PhysicalAttack = 20, .MagicalAttack = 16, .AC = 10, .MR = 4, .HitBonus = 2,
          .DamageBonus = 1, .HPRegen = 4.0f, .MoveSpeed = 3.5f, .CriticalChance = 0.05f, .CriticalDamage = 1.01f,
          .AttackSpeed = 1.0f, .Evasion = 6.0f, .Accuracy = 32.4f, .MainElement = ElementType::Fire,
          .ElementalResist = {0, 11, 0, 0, 0}, .CooldownReduction = 0.3f}},
        // Truncating division: -7 / 5 = -1 and -7 / 2 = -3.
        {"negative level of ice", -7, ElementType::Ice,
         {.MaxHP = -250, .PhysicalAttack = -25, .MagicalAttack = -20, .AC = 11, .MR = -14, .HitBonus = -7,
          .DamageBonus = -3, .HPRegen = -5.0f, .MoveSpeed = 3.5f, .CriticalChance = 0.05f, .CriticalDamage = 1.01f,
          .AttackSpeed = 1.0f, .Evasion = 1.5f, .Accuracy = 21.6f, .MainElement = ElementType::Ice,
          .ElementalResist = {0, 0, 7, 0, 0}, .CooldownReduction = 0.3f}},
        {"element outside the five", 4, static_cast<ElementType>(9),
         {.MaxHP = 300, .PhysicalAttack = 30, .MagicalAttack = 24, .AC = 10, .MR = 8, .HitBonus = 4,
          .DamageBonus = 2, .HPRegen = 6.0f, .MoveSpeed = 3.5f, .CriticalChance = 0.05f, .CriticalDamage = 1.01f,
          .AttackSpeed = 1.0f, .Evasion = 7.0f, .Accuracy = 34.8f, .MainElement = static_cast<ElementType>(9),
          .CooldownReduction = 0.3f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UnitStats stats;
        // Fills the record with a strong hero first, so that anything ApplyMonsterStats forgets to
        // overwrite shows up: MaxMP, the MP regeneration and the Chaos resistance must all be gone
        // afterwards.
        stats.ApplyHeroStats(Stats(), HeroClass::Mage, HeroRarity::Mythic, ElementType::Chaos, 10);
        // Set after the hero call, which writes this field itself; the monster call must then
        // leave it alone.
        stats.CooldownReduction = 0.3f;
        stats.ApplyMonsterStats(row.level, row.element, 3.5f);
        ExpectStats(row.expected, stats);
    }
}

// The base for the equipment cases, equal to the first hero row: 180 HP, 21 MP, Accuracy 36.5.
// Tests build it once to change and once to expect, so they spell out only the differences.
UnitStats NeutralWarrior() {
    UnitStats stats;
    stats.ApplyHeroStats(Stats(), HeroClass::Warrior, HeroRarity::Common, 0);
    return stats;
}

// Chances, damage, attack speed, cooldown, penetration and damage reduction arrive in percent
// points and are divided by 100 before they are added: 0.03 + 5 / 100 = 0.08. Regeneration,
// Evasion, MoveSpeed and the whole-number bonuses are added as they are, for example 5 + 3.5 =
// 8.5.
TEST(UnitStatsSpecial, AddsPercentPointsAsFractionsAndKeepsAccuracy) {
    EquipmentSpecialStats s;
    s.CriticalChance = 5.0f;
    s.CriticalDamage = 25.0f;
    s.HPRegen = 1.5f;
    s.MPRegen = 0.5f;
    s.AttackSpeed = 7.0f;
    s.HitBonus = 4;
    s.DamageBonus = 6;
    s.Evasion = 3.5f;
    s.CooldownReduction = 4.0f;
    s.PenetrationRate = 2.5f;
    s.DamageReduction = 1.5f;
    s.MoveSpeed = 0.3f;
    // The -1 in the last entry must arrive as -1: resistances take negative values, unlike the
    // maximum HP and MP bonuses.
    s.ElementalResist = {9, 5, 0, 2, -1};  // the None entry is never added

    UnitStats stats = NeutralWarrior();
    stats.ApplySpecialStats(s);

    UnitStats expected = NeutralWarrior();
    expected.CriticalChance = 0.08f;
    expected.CriticalDamage = 1.26f;
    expected.HPRegen = 4.5f;
    expected.MPRegen = 2.5f;
    expected.AttackSpeed = 1.07f;
    expected.HitBonus = 5;  // Accuracy stays 36.5: an equipment hit bonus does not raise it
    expected.DamageBonus = 6;
    expected.Evasion = 8.5f;
    expected.CooldownReduction = 0.04f;
    expected.PenetrationRate = 0.075f;
    expected.DamageReduction = 0.015f;
    expected.MoveSpeed = 5.3f;
    expected.ElementalResist = {0, 5, 0, 2, -1};
    ExpectStats(expected, stats);
}

TEST(UnitStatsSpecial, MaximumHPAndMPTakeOnlyPositiveBonusesPercentFirst) {
    struct Row {
        const char* name;
        float hpPercent;
        int hpBonus;
        float mpPercent;
        int mpBonus;
        int maxHP;
        int maxMP;
    };
    const Row rows[] = {
        {"nothing", 0.0f, 0, 0.0f, 0, 180, 21},
        {"negative values ignored", -5.0f, -10, -50.0f, -3, 180, 21},
        {"percent then flat", 10.0f, 15, 0.0f, 0, 213, 21},
        {"percent rounds half to even", 0.0f, 0, 50.0f, 0, 180, 32},  // 31.5 -> 32
        {"tiny percent", 0.001f, 0, 2.0f, 0, 180, 21},                 // 180.0018 -> 180, 21.42 -> 21
        {"flat only", 0.0f, 1, 0.0f, 30, 181, 51},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EquipmentSpecialStats s;
        s.MaxHPPercent = row.hpPercent;
        s.MaxHPBonus = row.hpBonus;
        s.MaxMPPercent = row.mpPercent;
        s.MaxMPBonus = row.mpBonus;
        UnitStats stats = NeutralWarrior();
        stats.ApplySpecialStats(s);
        EXPECT_EQ(row.maxHP, stats.MaxHP);
        EXPECT_EQ(row.maxMP, stats.MaxMP);
    }
}

// A null pointer stands for no equipment record and must leave the stats exactly as they were, so
// the whole record is compared and not just a few fields.
TEST(UnitStatsSpecial, MissingRecordChangesNothing) {
    UnitStats stats = NeutralWarrior();
    stats.ApplySpecialStats(nullptr);
    EXPECT_EQ(NeutralWarrior(), stats);
}

}  // namespace
}  // namespace game
