/*
 * Checks what an item's catalogue entry yields from its own fields: a score, the gain per
 * enhancement by rarity, and the item type by slot. The score is a weighted sum of the stats that
 * is rounded and then scaled by rarity and rounded again, so the rows isolate weights, rounding
 * and multipliers. Items are built afresh for each row or test and nothing is shared between them.
 * Numbers cast to an enumeration show the defaults for values outside it.
 */
#include "rules/item_data.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using enum ItemRarity;

// The attack of 10 has weight 3 and scores 30 as Normal. The rarity multipliers 1.2, 1.5 and 2
// then give the 36, 45 and 60 expected below.
ItemData Sword(ItemRarity rarity) {
    ItemData item;
    item.rarity = rarity;
    item.physicalAttack = 10;
    return item;
}

TEST(ItemScore, WeightsRoundingAndRarity) {
    struct Row {
        const char* name;
        ItemData item;
        int score;
    };
    // Applies a setter to a default item, so that a row's score comes only from the fields it
    // names.
    auto with = [](auto set) {
        ItemData item;
        set(item);
        return item;
    };
    // Critical chance has weight 15: 0.1 gives 1.5, which becomes 2, and 0.5 gives 7.5, which
    // becomes 8. Ties go to the even number, so 4.5 becomes 4.
    const Row rows[] = {
        {"normal sword", Sword(Normal), 30},
        {"rare sword", Sword(Rare), 36},
        {"legendary sword", Sword(Legendary), 45},
        {"mythic sword", Sword(Mythic), 60},
        {"rarity outside the four", Sword(static_cast<ItemRarity>(4)), 30},
        {"critical chance 0.1 rounds up", with([](ItemData& i) { i.criticalChance = 0.1f; }), 2},
        {"critical chance 0.5 rounds to even", with([](ItemData& i) { i.criticalChance = 0.5f; }), 8},
        // 0.3 x 15 in single precision is 4.5: to even, 4 (in double it would be 4.5000002 -> 5).
        {"critical chance 0.3", with([](ItemData& i) { i.criticalChance = 0.3f; }), 4},
        {"double weights", with([](ItemData& i) {
             // Nine fields of 1 with weight 2 each make 18, so one wrong weight in the group
             // changes the sum.
             i.physicalDefense = 1;
             i.magicResist = 1;
             i.STR = 1;
             i.INT = 1;
             i.hitBonus = 1;
             i.resistFire = 1;
             i.resistIce = 1;
             i.resistLightning = 1;
             i.resistChaos = 1;
         }),
         18},
        {"single weights", with([](ItemData& i) {
             // Five fields of 1 with weight 1 each.
             i.DEX = 1;
             i.CON = 1;
             i.WIS = 1;
             i.maxHPBonus = 1;
             i.maxMPBonus = 1;
         }),
         5},
        {"fractional weights", with([](ItemData& i) {
             // The weights noted on these lines add up to 193. Each field is set to 1, so a field
             // that is left out lowers the score by exactly its weight.
             i.criticalDamage = 1.0f;   // 8
             i.HPRegen = 1.0f;          // 10
             i.MPRegen = 1.0f;          // 8
             i.evasion = 1.0f;          // 12
             i.damageReduction = 1.0f;  // 20
             i.attackSpeed = 1.0f;      // 10
             i.penetrationRate = 1.0f;  // 12
             i.cooldownReduction = 1.0f;  // 15
             i.moveSpeed = 1.0f;          // 8
             i.maxHPPercent = 1.0f;       // 50
             i.maxMPPercent = 1.0f;       // 40
         }),
         193},
        // Score 5: Legendary R(7.5) = 8, Rare R(6.0) = 6.
        {"legendary multiplier rounds to even", with([](ItemData& i) {
             i.rarity = Legendary;
             i.DEX = 5;
         }),
         8},
        {"rare of score 5", with([](ItemData& i) {
             i.rarity = Rare;
             i.DEX = 5;
         }),
         6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.score, row.item.GetItemScore());
    }
}

TEST(ItemScore, EnhancementLevelDoesNotEnter) {
    // The score is a property of the catalogue entry; an owned item's level lives elsewhere.
    ItemData item = Sword(Mythic);
    // The 10 below is the default upper limit for enhancement, not a level the item has reached,
    // and it adds nothing to the score of 60.
    EXPECT_EQ(item.GetItemScore(), 60);
    EXPECT_EQ(item.maxEnhanceLevel, 10);
}

TEST(ItemData, PerEnhanceValuesByRarity) {
    struct Row {
        ItemRarity rarity;
        float stat;
        float critChance;
        float critDamage;
        float regen;
        float cooldown;
        int resist;
    };
    // The last row is a rarity outside the four named ones and repeats the Normal values.
    const Row rows[] = {
        {Normal, 0.08f, 0.5f, 3.0f, 0.5f, 0.5f, 1},
        {Rare, 0.10f, 0.7f, 5.0f, 1.0f, 0.7f, 2},
        {Legendary, 0.12f, 1.0f, 7.0f, 1.5f, 1.0f, 3},
        {Mythic, 0.15f, 1.5f, 10.0f, 2.0f, 1.5f, 4},
        {static_cast<ItemRarity>(4), 0.08f, 0.5f, 3.0f, 0.5f, 0.5f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.rarity));
        ItemData item;
        item.rarity = row.rarity;
        // These comparisons have no tolerance, so the methods must return exactly these float
        // values.
        EXPECT_EQ(row.stat, item.EnhanceStatMultiplier());
        EXPECT_EQ(row.critChance, item.CritChancePerEnhance());
        EXPECT_EQ(row.critDamage, item.CritDamagePerEnhance());
        EXPECT_EQ(row.regen, item.RegenPerEnhance());
        EXPECT_EQ(row.cooldown, item.CooldownPerEnhance());
        EXPECT_EQ(row.resist, item.ElementResistPerEnhance());
    }
}

TEST(ItemData, TypeFollowsTheSlot) {
    using enum EquipmentSlot;
    struct Row {
        EquipmentSlot slot;
        ItemType type;
    };
    // Slot 13 is passed as a bare number and yields Weapon, the type for a slot that has no other
    // rule.
    const Row rows[] = {
        {MainWeapon, ItemType::Weapon}, {SubWeapon, ItemType::Weapon},  {Helmet, ItemType::Armor},
        {Cloak, ItemType::Armor},       {Necklace, ItemType::Accessory}, {Ring, ItemType::Accessory},
        {static_cast<EquipmentSlot>(13), ItemType::Weapon},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.slot));
        ItemData item;
        item.equipmentSlot = row.slot;
        // The method shares its name with the enumeration: after the dot it is the call, while the
        // rows use the enumeration.
        EXPECT_EQ(row.type, item.ItemType());
    }
}

}  // namespace
}  // namespace game
