// Combat power against hand-computed ratings, and the roster's rating of a saved hero.
#include "persistence/combat_power_calculator.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "persistence/item_manager.h"
#include "rules/hero_info.h"
#include "support/language_world.h"

namespace game {
namespace {

// A Fire Rare Warrior at +3 whose terms are whole numbers (worked below).
UnitStats WorkedStats() {
    UnitStats s;
    s.AttackSpeed = 1.0f;
    s.PhysicalAttack = 20;
    s.CriticalChance = 0.1f;
    s.CriticalDamage = 1.5f;
    s.AC = 5;
    s.MaxHP = 100;
    s.MaxMP = 50;
    s.HPRegen = 1.0f;
    s.MPRegen = 1.0f;
    s.Evasion = 2.0f;
    s.MR = 10;
    s.DamageReduction = 0.1f;
    s.MoveSpeed = 5.0f;
    s.CooldownReduction = 0.2f;
    s.MainElement = ElementType::Fire;
    return s;
}

TEST(CombatPowerTest, AHeroRatedByHand) {
    // offence 20 x 1.05 x 8 = 168; hit 2; AC 7.5; HP 8, MP 2.5; regeneration 3; evasion 30;
    // MR 20; reduction 250; speed 25; cool-down (1 / 0.8 - 1) x 1500 = 375; Rare 50, Warrior
    // 100, element 100; +3: 150. Sum 1291, plus a tenth of the equipment score 500.
    HeroData hero;
    hero.enhanceLevel = 3;
    // The 1.05 in the offence term is the average gain from criticals, 1 + 0.1 x (1.5 - 1). The AC
    // term is (10 - 5) x 1.5 = 7.5, so a lower AC rates higher.
    const UnitStats stats = WorkedStats();
    EXPECT_EQ(CombatPowerCalculator::CalculateCombatPower(&hero, &stats, HeroClass::Warrior, HeroRarity::Rare, 500), 1341);

    // The level stays at 3, but its 150 points go: 1341 - 150 = 1191. The tenth of the equipment
    // score is still counted.
    hero.isSealed = true;
    EXPECT_EQ(CombatPowerCalculator::CalculateCombatPower(&hero, &stats, HeroClass::Warrior, HeroRarity::Rare, 500), 1191)
        << "a sealed hero gets no enhancement bonus";
    // Without a hero or without stats the rating is 0, even though an equipment score of 500 is
    // passed in.
    EXPECT_EQ(CombatPowerCalculator::CalculateCombatPower(nullptr, &stats, HeroClass::Warrior, HeroRarity::Rare, 500), 0);
    EXPECT_EQ(CombatPowerCalculator::CalculateCombatPower(&hero, nullptr, HeroClass::Warrior, HeroRarity::Rare, 500), 0);
}

TEST(CombatPowerTest, TermsAtTheirBounds) {
    HeroData hero;
    const UnitStats base;  // every term 0 but accuracy's and hit's
    // Class, rarity and the constant terms are the same in every row, so subtracting this baseline
    // leaves only the change of the one term a row touches.
    const int baseline = CombatPowerCalculator::CalculateCombatPower(&hero, &base, HeroClass::Warrior, HeroRarity::Common, 0);
    struct Row {
        const char* name;
        void (*change)(UnitStats&);
        int difference;
    };
    // Positive cool-down reduction follows 1 / (1 - r) - 1, so 0.5 gives 1 x 1500. A negative one
    // is linear: -0.1 x 1500 = -150, where the fraction would give about -136. Damage reduction
    // counts 2500 per 1.0 and is held at -0.5, hence -1250. AC counts (10 - AC) x 1.5: 15 at the
    // default 0, nothing at 10 and 45 at -20, which gives the differences -15 and 30.
    const Row rows[] = {
        {"cool-down reduction 0.5", [](UnitStats& s) { s.CooldownReduction = 0.5f; }, 1500},
        {"cool-down reduction -0.1", [](UnitStats& s) { s.CooldownReduction = -0.1f; }, -150},
        {"damage reduction -1 floors at -50 points", [](UnitStats& s) { s.DamageReduction = -1.0f; }, -1250},
        {"AC 10 counts nothing", [](UnitStats& s) { s.AC = 10; }, -15},
        {"AC -20", [](UnitStats& s) { s.AC = -20; }, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh stats for each row, so that no earlier change is carried into the next difference.
        UnitStats changed;
        row.change(changed);
        EXPECT_EQ(CombatPowerCalculator::CalculateCombatPower(&hero, &changed, HeroClass::Warrior, HeroRarity::Common, 0) -
                      baseline,
                  row.difference);
    }
}

TEST(CombatPowerTest, EquipmentScoreWithoutAndWithTheCatalogue) {
    testing_support::LanguageWorld world;
    // No item manager exists in this world yet, so the id 555 cannot be looked up and the flat
    // estimate applies: 50 + 3 x 20 = 110.
    const std::map<std::string, EquipmentData> worn{{"Armor", {555, 3}}};
    EXPECT_EQ(CombatPowerCalculator::CalculateEquipmentScore(&worn), 110) << "no item manager: 50 + 20 per level";
    EXPECT_EQ(CombatPowerCalculator::CalculateEquipmentScore(nullptr), 0);

    std::vector<ItemData> items;
    for (int id = 1; id <= 4; ++id) {
        ItemData& item = items.emplace_back();
        item.itemUniqueId = id;
    }
    // One set over all four items with a tier at two pieces and another at four. The items carry
    // nothing but an id, so they add no score of their own.
    ItemSetData set;
    set.itemIds = {1, 2, 3, 4};
    set.setType = ItemSetType::Novice;
    set.setBonuses.resize(2);
    set.setBonuses[0].requiredPieces = 2;
    set.setBonuses[1].requiredPieces = 4;
    // The score function is given no manager; from here on it finds this one in the world and
    // rates the same kind of map by the catalogue instead of the flat estimate.
    engine::GameObject::Create("items").AddComponent<ItemManager>(items, std::vector<ItemSetData>{set},
                                                                  std::vector<std::string>{});
    const std::map<std::string, EquipmentData> two{{"Armor", {1, 0}}, {"Belt", {2, 0}}};
    const std::map<std::string, EquipmentData> four{{"Armor", {1, 0}}, {"Belt", {2, 0}}, {"Boots", {3, 0}}, {"Cloak", {4, 1}}};
    EXPECT_EQ(CombatPowerCalculator::CalculateEquipmentScore(&two), 200) << "items of score 0, the 2-piece tier";
    // The 20 is the cloak's single enhancement level. Tiers add up rather than replace each other:
    // four pieces earn the 200 of the first and the 400 of the second.
    EXPECT_EQ(CombatPowerCalculator::CalculateEquipmentScore(&four), 20 + 200 + 400);
}

TEST(CombatPowerTest, TheRosterRatingHoldsCooldownReductionToTheCap) {
    testing_support::LanguageWorld world;
    HeroInfo kind;
    kind.heroUniqueId = 1;
    kind.heroClass = HeroClass::Mage;
    kind.InitializeRuntimeStats();
    HeroData hero;
    hero.heroUniqueId = 1;

    // The rating divides by 1 - reduction, so a reduction of 1.0 would divide by zero and a larger
    // one would turn the term negative. The limit therefore has to be applied in
    // CalculateRosterStats, before the stats are rated.
    for (float worn : {80.0f, 100.0f, 250.0f}) {
        SCOPED_TRACE(worn);
        EquipmentStatTotals totals;
        totals.SpecialStats.CooldownReduction = worn;
        const UnitStats stats = CombatPowerCalculator::CalculateRosterStats(hero, kind, &totals);
        EXPECT_LE(stats.CooldownReduction, CombatPowerCalculator::kMaxCooldownReduction);
        const int rating = CombatPowerCalculator::CalculateCombatPower(&hero, &stats, kind.heroClass, kind.heroRarity, 0);
        EXPECT_GT(rating, 0) << "finite and positive however much the equipment adds";
        EXPECT_LT(rating, 100000);
    }
}

}  // namespace
}  // namespace game
